// The two programs themselves: the updater started by hand, and the publisher's tool.
#include "update_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace symptora::test;

namespace {

// Both paths are string literals supplied as macros by the build, so the tests run the programs
// that were just built.
const QString kUpdater = QStringLiteral(SYMPTORA_UPDATER_PROGRAM);
const QString kReleaseTool = QStringLiteral(SYMPTORA_RELEASE_TOOL);

struct ProgramRun {
    // Stays at -1 when the run gave no usable exit code: not started, out of time or crashed. A
    // check for 0 therefore fails in those cases as well.
    int exitCode = -1;
    QByteArray output;
};

// Runs a program to its end and returns its exit code with all it printed. A run that exceeds the
// time limit is killed and gives -1 with no output, so the limit also serves as the check that a
// program "ends at once".
ProgramRun run(const QString& program, const QStringList& arguments, const QString& folder,
               int timeoutMs = 10000) {
    QProcess process;
    // The updater is started without arguments and finds Update.tmp through its working folder;
    // the release tool resolves relative names the same way.
    process.setWorkingDirectory(folder);
    // Error output is merged in, so an empty result means silence on both channels.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // exitCode() has a meaning only after a normal exit, so a crash is mapped to -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAll()};
}

TEST(UpdateProgram, withoutTheHandOffFileItEndsAtOnceShowingNothing) {
    InstalledProgram program;
    const auto before = program.contents();

    const ProgramRun result = run(kUpdater, {}, program.path(), 3000);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, QByteArray());
    EXPECT_EQ(program.contents(), before);
}

TEST(UpdateProgram, startedWhileAnotherIsAtWorkTheSecondEndsAtOnce) {
    InstalledProgram program;
    program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
    QProcess first;
    first.setWorkingDirectory(program.path());
    // Started directly and not through run(), which would wait for its end: this one must still be
    // running when the second starts.
    first.start(kUpdater, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first has taken the hand-off: whatever it does next, it is at work.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !QFile::exists(program.file(QStringLiteral("Update.tmp"))); }, 10000));

    // A fresh hand-off gives the second updater something to take; finding it untouched afterwards
    // shows that it gave way to the first and did not merely lack work.
    program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
    const ProgramRun second = run(kUpdater, {}, program.path(), 3000);

    EXPECT_EQ(second.exitCode, 0);
    // Left for the first one's owner: the second took nothing.
    EXPECT_EQ(program.read(QStringLiteral("Update.tmp")), QByteArray("3.6\r\n"));
    // Stopped wherever it has got to, and waited for, so that it no longer uses the program folder
    // when the fixture goes away.
    first.kill();
    first.waitForFinished();
}

TEST(ReleaseTool, makesAKeyPairPacksReproduciblyAndVerifiesOnlyTheSignedBytes) {
    QTemporaryDir work;
    const QDir dir(work.path());
    const QString secret = dir.filePath(QStringLiteral("release.key"));
    const QString publicKey = dir.filePath(QStringLiteral("release.pub"));
    ASSERT_EQ(
        run(kReleaseTool, {QStringLiteral("keygen"), secret, publicKey}, work.path()).exitCode, 0);
    // The mask keeps the two read bits under test, so the owner's own permissions do not affect
    // the result.
    EXPECT_EQ(QFile(secret).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions{});
    // A second keygen never overwrites a secret key.
    EXPECT_NE(
        run(kReleaseTool, {QStringLiteral("keygen"), secret, publicKey}, work.path()).exitCode, 0);

    dir.mkpath(QStringLiteral("release/docs"));
    for (const auto& [name, bytes] : {std::pair{"release/Symptora", QByteArray("program")},
                                      std::pair{"release/docs/notes.txt", QByteArray("notes")},
                                      std::pair{"release/Data.kbx", QByteArray("kb")}}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    const QString release = dir.filePath(QStringLiteral("release"));
    const QString package = dir.filePath(QStringLiteral("Update.syx"));
    ASSERT_EQ(
        run(kReleaseTool, {QStringLiteral("pack"), release, package, secret}, work.path()).exitCode,
        0);
    const auto readAll = [](const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    // Kept in memory because the second pack writes to the same Update.syx.
    const QByteArray first = readAll(package);
    QTest::qWait(1100); // a time stamp taken from the clock would differ now
    // Named relative to the working folder, the release folder packs the same.
    ASSERT_EQ(run(kReleaseTool,
                  {QStringLiteral("pack"), QStringLiteral("release"), QStringLiteral("Update.syx"),
                   QStringLiteral("release.key")},
                  work.path())
                  .exitCode,
              0);
    EXPECT_EQ(readAll(package), first);
    EXPECT_EQ(
        run(kReleaseTool, {QStringLiteral("verify"), package, publicKey}, work.path()).exitCode, 0);

    // What the updater checks is what the tool signed.
    const auto key = symptora::updater::parsePublicKey(readAll(publicKey));
    ASSERT_TRUE(key.has_value());
    // The signature lies beside the package under the same name plus .sig. Checking it with the
    // updater's own function ties the tool's format to what the updater accepts.
    EXPECT_TRUE(
        symptora::updater::verifyPackage(first, readAll(package + QStringLiteral(".sig")), *key));

    QByteArray tampered = first;
    // Flips one bit and keeps the length, leaving the signature file alone, so the contents are
    // the sole reason for verify to fail.
    tampered[10] = char(tampered[10] ^ 0x20);
    QFile out(package);
    out.open(QIODevice::WriteOnly);
    out.write(tampered);
    // Closed before the tool starts, as bytes still buffered here would not be in the file it
    // reads.
    out.close();
    EXPECT_NE(
        run(kReleaseTool, {QStringLiteral("verify"), package, publicKey}, work.path()).exitCode, 0);
}

} // namespace
