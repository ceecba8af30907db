// The environment every test program runs in: French locale, offscreen windows, a fixed style
// and hash seed, and standard folders of the test's own so that no test writes into the user's
// documents.
#include "testlib/test_environment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QStyleFactory>
#include <gmock/gmock.h>

namespace symptora::test {

int runTests(int argc, char** argv) {
    // Offscreen unless a test runs on a display of its own (the xvfb tests ask for xcb).
    const QByteArray platform = qgetenv("SYMPTORA_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    qputenv("QT_HASH_SEED", "0");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/symptora-tests-runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace symptora::test
