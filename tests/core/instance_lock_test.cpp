/*
 * Runs the instance lock against real second processes. startLockProbe launches a helper program
 * on a scratch knowledge base and hands back the line it prints: "locked", or the already-running
 * message. The helper keeps its lock until its input closes, so a test can end it normally or kill
 * it, and then look at the lock file and at who gets the lock next.
 */
#include "core/instance_lock.h"
#include "core/messages.h"
#include "testlib/instance_probe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(InstanceLock, aSecondProcessIsToldTheProgramIsOpenAndTouchesNothing) {
    QTemporaryDir dir;
    const QString kb = dir.filePath(QStringLiteral("Data.kbx"));
    QFile file(kb);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("contenu");
    file.close();

    QString first;
    const auto holder = startLockProbe(kb, &first);
    ASSERT_EQ(first, QStringLiteral("locked"));
    const QStringList folderBefore = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_TRUE(folderBefore.contains(QStringLiteral("Data.kbx.lock")));
    // The lock file's content is kept as well as the folder listing: a refused start that rewrote
    // it would leave the same names behind.
    const QByteArray lockBefore = bytesOf(instanceLockPath(kb));

    QString second;
    const auto refused = startLockProbe(kb, &second);
    refused->waitForFinished();
    EXPECT_EQ(second, alreadyRunningMessage());
    EXPECT_EQ(refused->exitCode(), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), folderBefore);
    EXPECT_EQ(bytesOf(kb), QByteArray("contenu"));
    EXPECT_EQ(bytesOf(instanceLockPath(kb)), lockBefore);

    // In the same process the lock is held as well.
    EXPECT_TRUE(lockKnowledgeBase(kb).heldElsewhere);

    // A normal end gives the lock back.
    holder->closeWriteChannel();
    // The probe gives its lock back only while ending, so the checks below must wait for its exit.
    ASSERT_TRUE(holder->waitForFinished());
    EXPECT_FALSE(QFile::exists(instanceLockPath(kb)));
    const InstanceLock mine = lockKnowledgeBase(kb);
    EXPECT_TRUE(mine.file != nullptr);
    EXPECT_FALSE(mine.heldElsewhere);
}

TEST(InstanceLock, theLockOfAProgramThatDiedIsTakenOver) {
    QTemporaryDir dir;
    const QString kb = dir.filePath(QStringLiteral("Data.kbx"));
    QString said;
    const auto crashed = startLockProbe(kb, &said);
    ASSERT_EQ(said, QStringLiteral("locked"));
    // A killed process runs no destructors, so its lock file stays on disk and the next probe has
    // to take it over.
    crashed->kill();
    crashed->waitForFinished();
    ASSERT_TRUE(QFile::exists(instanceLockPath(kb))) << "a killed program leaves its lock";

    const auto next = startLockProbe(kb, &said);
    EXPECT_EQ(said, QStringLiteral("locked"));
    next->closeWriteChannel();
    next->waitForFinished();
}

} // namespace
