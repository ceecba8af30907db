// What the fuzz targets share: a Qt application without a display and a scratch folder for the
// readers that take a file.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace symptora::fuzz {

// Called from LLVMFuzzerInitialize: Qt gets its own arguments, not the fuzzer's flags.
template <typename Application> void startApplication(char* program) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* argv[] = {program, nullptr};
    static Application application(argc, argv);
}

// A folder of the run's own, in memory when the system offers one.
inline const QDir& scratch() {
    static const QString base = QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm")
                                    : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/symptora-fuzz-XXXXXX"));
    static const QDir path(dir.path());
    return path;
}

inline QString writeScratch(const QString& name, const QByteArray& bytes) {
    const QString path = scratch().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

[[noreturn]] inline void fail(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

} // namespace symptora::fuzz
