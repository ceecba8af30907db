// Random downloaded packages through the updater's checks before anything is installed: the
// signature, then the archive's entries extracted into a staging folder.
// The first byte chooses: even, the rest is the package, signed with this run's key so that the
// archive is opened; odd, the rest is the package and its last 88 bytes the signature, which
// must never verify. Every input is also read as an entry name.
#include "fuzz_support.h"
#include "updater/package_archive.h"
#include "updater/package_signature.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>

using namespace symptora;
using namespace symptora::updater;

namespace {

const KeyPair& runKey() {
    static const KeyPair key = generateKeyPair();
    return key;
}

// A name that safeEntryPath lets through stays inside the folder and reads the same again.
void checkEntryName(const QString& name) {
    const std::optional<QString> path = safeEntryPath(name);
    if (!path) {
        return;
    }
    if (path->isEmpty() || path->startsWith(u'/') || path->contains(u'\\') ||
        path->contains(u':') || path->contains(QStringLiteral("//"))) {
        fuzz::fail("unsafe entry path let through", *path);
    }
    for (const QString& part : path->split(u'/')) {
        if (part == QStringLiteral("..") || part == QStringLiteral(".")) {
            fuzz::fail("dot component let through", *path);
        }
    }
    for (const QChar c : *path) {
        if (c.unicode() < 0x20) {
            fuzz::fail("control character let through", *path);
        }
    }
    if (safeEntryPath(*path) != path) {
        fuzz::fail("entry path changes when checked again", *path);
    }
}

// The extracted files are regular files inside the staging folder, within the bounds, and
// nothing was written beside it.
void checkExtracted(const QTemporaryDir& work, const QString& staging, const QStringList& files,
                    const ArchiveLimits& limits, const QStringList& skipped) {
    const QString root = QFileInfo(staging).canonicalFilePath() + QStringLiteral("/");
    qint64 total = 0;
    for (const QString& file : files) {
        if (safeEntryPath(file) != file || skipped.contains(file, Qt::CaseInsensitive)) {
            fuzz::fail("extracted a file it should not have", file);
        }
        const QFileInfo info(QDir(staging).filePath(file));
        if (!info.isFile() || info.isSymLink() || !info.canonicalFilePath().startsWith(root)) {
            fuzz::fail("extracted file not a regular file in the staging folder", file);
        }
        total += info.size();
    }
    if (files.size() > limits.maxEntries || total > limits.maxTotalBytes) {
        fuzz::fail("bounds not kept");
    }
    const QStringList beside =
        QDir(work.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (beside != QStringList{QStringLiteral("new")}) {
        fuzz::fail("written beside the staging folder", beside.join(u' '));
    }
    QDirIterator all(staging, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        if (all.nextFileInfo().isSymLink()) {
            fuzz::fail("a link in the staging folder", all.filePath());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    fuzz::startApplication<QCoreApplication>((*argv)[0]);
    runKey();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bool signedHere = (input[0] & 1) == 0;
    QByteArray package = input.mid(1);
    checkEntryName(QString::fromUtf8(package));

    if (!signedHere) {
        const QByteArray signature = package.right(88);
        package.chop(signature.size());
        if (verifyPackage(package, signature, runKey().publicKey)) {
            fuzz::fail("a signature not made with the key verifies");
        }
        return 0;
    }
    const QByteArray signature = signPackage(package, runKey().secretKey);
    if (!verifyPackage(package, signature, runKey().publicKey) ||
        verifyPackage(package + "x", signature, runKey().publicKey)) {
        fuzz::fail("the signature check does not follow the package's bytes");
    }

    // On disk rather than in memory: a package may unpack to far more than it weighs.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/symptora-package-XXXXXX"));
    if (!work.isValid() || !QDir(work.path()).mkdir(QStringLiteral("new"))) {
        fuzz::fail("cannot make the staging folder");
    }
    const QString staging = QDir(work.path()).filePath(QStringLiteral("new"));
    const QStringList skipped{QStringLiteral("Apparence.app"), QStringLiteral("Apprentissage.syx")};
    const ArchiveLimits limits;
    QString error;
    const std::optional<QStringList> files =
        extractPackage(package, staging, skipped, limits, &error);
    if (!files) {
        if (error.isEmpty()) {
            fuzz::fail("a refused package without a reason");
        }
        return 0;
    }
    checkExtracted(work, staging, *files, limits, skipped);
    return 0;
}
