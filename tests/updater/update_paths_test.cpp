// The paths where an update used to lose the records, loop, hang or lock the physician out, each
// end to end against a local server: a process killed at every step of the swap, a trailing line
// break, a passing network failure, a full disk, a trickling or oversized or cut body, Symptora
// started during an update. The window's own paths are in update_window_test.cpp.
#include "core/instance_lock.h"
#include "core/messages.h"
#include "core/version_label.h"
#include "presentation/update_handoff.h"
#include "ui/http_content_fetcher.h"
#include "start_up_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace symptora;
using namespace symptora::test;
using namespace symptora::updater;

namespace {

const std::atomic_bool kGoOn{false};
const QString kProbe = QStringLiteral(SYMPTORA_STOPPED_UPDATE_PROBE);

// The expected content of Update.failed: kind, today's date and the hand-off, one to a line. For
// "network" that is "network\n", the ISO date, then "\n3.6\r\n".
QByteArray failedToday(const char* kind, const QByteArray& handOff = "3.6\r\n") {
    return QByteArray(kind) + '\n' + QDate::currentDate().toString(Qt::ISODate).toLatin1() + '\n' +
           handOff;
}

struct ProbeRun {
    bool killed = false;
    int exitCode = -1;
    QByteArray output;
};

// The stand-in updater, run while this thread's event loop keeps serving the release.
ProbeRun runProbe(const InstalledProgram& program, const PublishedRelease& release, int stopAt) {
    QProcess probe;
    probe.setWorkingDirectory(program.path());
    probe.start(kProbe,
                {program.path(), release.server.host(),
                 QString::fromLatin1(release.keys.publicKey.toHex()), QString::number(stopAt)});
    EXPECT_TRUE(probe.waitForStarted());
    // waitForFinished would block this thread and with it the server that the probe downloads
    // from, so the wait is a turning event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.state() == QProcess::NotRunning; }, 30000));
    // SIGKILL shows as CrashExit, and the exit code means something only without it. readAll gives
    // standard output, the "steps N" line; stderr stays apart.
    return {probe.exitStatus() == QProcess::CrashExit, probe.exitCode(), probe.readAll()};
}

// One whole run counts the steps, then the update is repeated once per step on a fresh program and
// killed there, so that a step added to the swap is covered without a change here.
TEST(UpdateSwap, killedAtEveryStepTheNextStartFinishesOrUndoesItAndTheSheetsStay) {
    PublishedRelease release;
    int steps = 0;
    {
        InstalledProgram program;
        program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
        // Steps are numbered from 0, so -1 matches none and the probe runs through.
        const ProbeRun whole = runProbe(program, release, -1);
        ASSERT_EQ(whole.exitCode, 0) << whole.output.toStdString();
        ASSERT_TRUE(whole.output.startsWith("steps "));
        // The probe prints the last step's number plus one: "steps 12\n" gives "12\n" from index
        // 6, then 12, and the loop below goes from 0 to 11.
        steps = whole.output.mid(6).trimmed().toInt();
        // The journal, each file kept and moved, the journal again, the records, the clean-up.
        ASSERT_GE(steps, 10);
        expectOneWholeReleaseWithTheSheets(program);
    }
    int finished = 0;
    int undone = 0;
    for (int stopAt = 0; stopAt < steps; ++stopAt) {
        SCOPED_TRACE(stopAt);
        InstalledProgram program;
        program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
        // Also proves that the step was reached; a run that ended by itself would test nothing.
        ASSERT_TRUE(runProbe(program, release, stopAt).killed);

        // The next start of Symptora hands the unfinished swap to the updater before anything.
        const bool unfinished = QFile::exists(program.file(QStringLiteral("Update.journal")));
        RecordingStarter starter;
        EXPECT_EQ(resumeUnfinishedUpdate({program.path(), program.path()}, starter), unfinished);
        EXPECT_EQ(starter.started.size(), unfinished ? 1u : 0u);

        // The updater, started with no Update.tmp, finishes or undoes it.
        const UpdateOutcome outcome = runUpdate(release.settingsFor(program.path()), kGoOn);
        if (!unfinished) {
            // Update.tmp was already taken when the probe died, so without a journal the updater
            // finds nothing to do.
            EXPECT_EQ(outcome.status, UpdateOutcome::Status::NoHandOff);
            // Stopped before the journal: nothing was touched; what the download left goes with
            // the next update.
            QDir(program.file(QStringLiteral("Update.staging"))).removeRecursively();
        } else if (outcome.status == UpdateOutcome::Status::Installed) {
            ++finished;
            EXPECT_EQ(outcome.version, QStringLiteral("3.6\r\n"));
            EXPECT_TRUE(outcome.recordsKept);
            EXPECT_EQ(program.read(QStringLiteral("Update.installed")), QByteArray("3.6\r\n"));
        } else {
            ++undone;
            EXPECT_EQ(outcome.status, UpdateOutcome::Status::RolledBack);
            EXPECT_TRUE(outcome.message.contains(QStringLiteral("vos fiches sont conservées")));
            EXPECT_EQ(program.read(QStringLiteral("Update.failed")), failedToday("other"));
        }
        expectOneWholeReleaseWithTheSheets(program);
    }
    // Without both outcomes in the loop, one of the two recovery paths would have gone untested
    // while the test still passed.
    EXPECT_GT(finished, 0);
    EXPECT_GT(undone, 0);
}

TEST(UpdateLoop, aTrailingLineBreakOrATextAlreadyInstalledNeverHandsOverAgain) {
    InstalledProgram program;
    PublishedRelease release;
    RecordingStarter starter;
    ScriptedDialogs dialogs;
    release.server.answer("/Files/Other/Symptora.syx", {200, "3.5\n"});
    EXPECT_FALSE(startUpHandsOver(program, release, starter, dialogs));
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("Update.tmp"))));

    // Announced as "3.6-rc", the package's base says "3.6": installed once, then left alone.
    release.server.answer("/Files/Other/Symptora.syx", {200, "3.6-rc\n"});
    ASSERT_TRUE(startUpHandsOver(program, release, starter, dialogs));
    ASSERT_EQ(runUpdate(release.settingsFor(program.path()), kGoOn).status,
              UpdateOutcome::Status::Installed);
    // startUpHandsOver still gives 3.5 as the installed version, so "3.6-rc" looks new each time.
    // What changed since the first hand-over is the folder, and the refusal has to come from
    // there.
    for (int start = 0; start < 3; ++start) {
        EXPECT_FALSE(startUpHandsOver(program, release, starter, dialogs));
    }
    EXPECT_EQ(starter.started.size(), 1u);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(UpdateRetry, aPackageMissingOnceIsTriedAgainTheNextDayAndInstalled) {
    InstalledProgram program;
    PublishedRelease release;
    release.server.answer("/Files/Other/Symptora.syx", {200, "3.6"});
    const QByteArray package = release.package;
    release.server.answer("/Files/Other/Update.syx", {404, "not found"});
    RecordingStarter starter;
    ScriptedDialogs dialogs;
    // Taken before the hand-over, so it has no Update.tmp: the failed attempt must have used that
    // file up and added nothing but its record.
    const auto before = program.contents();

    ASSERT_TRUE(startUpHandsOver(program, release, starter, dialogs));
    const UpdateOutcome failed = runUpdate(release.settingsFor(program.path()), kGoOn);
    EXPECT_EQ(failed.status, UpdateOutcome::Status::Failed);
    EXPECT_EQ(failed.message,
              QStringLiteral("Erreur lors de la mise à jour : le téléchargement du paquet de mise "
                             "à jour a échoué : le fichier est introuvable sur le serveur (HTTP "
                             "404)"));
    auto after = program.contents();
    EXPECT_EQ(after.take(QStringLiteral("Update.failed")), failedToday("network"));
    EXPECT_EQ(after, before);

    // The same day: no second hand-over. The next day, the package is there.
    EXPECT_FALSE(startUpHandsOver(program, release, starter, dialogs));
    EXPECT_EQ(starter.started.size(), 1u);
    release.server.answer("/Files/Other/Update.syx", {200, package});
    // Only the date given to the decision moves; the record keeps the real day, so the two are one
    // day apart.
    ASSERT_TRUE(
        startUpHandsOver(program, release, starter, dialogs, QDate::currentDate().addDays(1)));
    EXPECT_EQ(runUpdate(release.settingsFor(program.path()), kGoOn).status,
              UpdateOutcome::Status::Installed);
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("Update.failed"))));
    EXPECT_EQ(program.read(QStringLiteral("Symptora")), QByteArray("new main program"));
}

// While it lives, no file of this process may grow: writes fail as on a full disk.
class FullDisk {
public:
    // A file-size limit of 0 makes a write that would extend a file fail. The system also sends
    // SIGXFSZ, which ends the process by default, so the signal is ignored before the limit drops.
    // Creating an empty file still works. The limit holds for the whole process, so the tests keep
    // this object in a small scope and check results after it.
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        // Only the soft limit: a process without privileges could not raise a lowered hard limit
        // again.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // The limit goes back first: with the signal's old handling restored before it, a write under
    // the limit of 0 could end the process.
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(UpdateFullDisk, theHandOffIsNotWrittenTheUpdaterNotStartedAndThePhysicianToldWhy) {
    InstalledProgram program;
    PublishedRelease release;
    release.server.answer("/Files/Other/Symptora.syx", {200, "3.6"});
    RecordingStarter starter;
    ScriptedDialogs dialogs;
    HttpContentFetcher fetcher;
    // Fetched before the disk fills, which is why startUpHandsOver, with its own fetch, is not
    // used here.
    const QString serverText =
        fetcher.GetContent(release.server.url(QStringLiteral("/Files/Other/Symptora.syx")));

    bool handedOver = true;
    {
        const FullDisk full;
        handedOver =
            handOverToUpdater(serverText, QStringLiteral("3.5"), {program.path(), program.path()},
                              QDate::currentDate(), starter, dialogs);
    }

    EXPECT_FALSE(handedOver);
    EXPECT_TRUE(starter.started.empty());
    // No empty or half-written hand-off may stay, since creating the file can succeed where
    // writing to it fails.
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("Update.tmp"))));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(
        QStringLiteral("La mise à jour de Symptora ne peut pas démarrer. ")));
}

TEST(UpdateFullDisk, theUpdaterSaysWhyItCannotStartAndADownloadStopsAtTheFirstRefusedWrite) {
    InstalledProgram program;
    program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
    PublishedRelease release;
    const auto before = program.contents();

    UpdateOutcome outcome;
    std::optional<DownloadFailure> download;
    const QString package = program.file(QStringLiteral("Update.syx"));
    {
        const FullDisk full;
        outcome = runUpdate(release.settingsFor(program.path()), kGoOn);
        // runUpdate stops at the lock and does not get to the download, so the download is called
        // directly to reach its own write failure.
        download = downloadToFile(packageUrl(release.server.host()), package, {}, kGoOn);
    }

    // Not "another updater at work": the lock cannot be created, and the physician is told so.
    EXPECT_EQ(outcome.status, UpdateOutcome::Status::Failed);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Erreur lors de la mise à jour : impossible de créer le fichier "
                             "Data.kbx.lock dans le dossier du programme (disque plein ou dossier "
                             "protégé en écriture)"));
    // Update.tmp is still there and no Update.failed was added: an update that could not take the
    // lock leaves the hand-off untouched.
    EXPECT_EQ(program.contents(), before);
    ASSERT_TRUE(download.has_value());
    EXPECT_EQ(download->kind, DownloadFailure::Kind::Disk);
    EXPECT_FALSE(QFile::exists(package));
}

// One way for a server to send a bad package, the limits under which it is met, and the French
// reason expected.
struct BadBody {
    const char* name;
    LocalHttpServer::Answer answer; // for Update.syx; its body is filled with the package
    DownloadLimits limits;
    const char* message;
};

TEST(UpdateDownload, aTrickledOversizedOrCutBodyIsStoppedInFrenchAndNothingIsInstalled) {
    DownloadLimits quick;
    // At one byte every 200 ms, about 7 bytes arrive in 1500 ms, so the deadline ends the download
    // long before the package is whole.
    quick.deadline = std::chrono::milliseconds(1500);
    DownloadLimits small;
    small.maxBytes = 4 * 1024 * 1024;
    const QString failed = QStringLiteral("Erreur lors de la mise à jour : le téléchargement du "
                                          "paquet de mise à jour a échoué : ");
    // A cut of -1 means none; 0 stands for half the package, whose size is not known yet. The two
    // 64 MB bodies are sixteen times the 4 MB limit, once with a declared length, which can be
    // refused at the outset, and once without, where the bytes have to be counted.
    const BadBody cases[] = {
        {"one byte every 200 ms",
         {200, {}, -1, 200},
         quick,
         "La mise à jour a été interrompue : le serveur ne répond pas assez vite."},
        {"64 MB with its length declared",
         {200, {}, -1, 0, 64 * 1024 * 1024},
         small,
         "le fichier est trop volumineux"},
        {"64 MB without a length",
         {200, {}, -1, 0, 64 * 1024 * 1024, false},
         small,
         "le fichier est trop volumineux"},
        {"cut half-way", {200, {}, 0}, {}, "le téléchargement a été interrompu avant la fin"},
    };
    for (const BadBody& bad : cases) {
        SCOPED_TRACE(bad.name);
        InstalledProgram program;
        program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
        PublishedRelease release;
        LocalHttpServer::Answer answer = bad.answer;
        answer.body = release.package;
        if (answer.cutAfter == 0) {
            answer.cutAfter = release.package.size() / 2;
        }
        release.server.answer("/Files/Other/Update.syx", answer);
        UpdateSettings settings = release.settingsFor(program.path());
        settings.downloads = bad.limits;
        const auto before = program.contents();

        const UpdateOutcome outcome = runUpdate(settings, kGoOn);

        EXPECT_EQ(outcome.status, UpdateOutcome::Status::Failed);
        const QString expected = QString::fromUtf8(bad.message);
        // The deadline's message stands alone, while the others follow the common opening, so both
        // forms are accepted.
        EXPECT_TRUE(outcome.message == expected || outcome.message == failed + expected)
            << outcome.message.toStdString();
        EXPECT_FALSE(outcome.message.contains(QStringLiteral("HTTP 200")));
        // Stopped at the bound, not at the end of what the server would send.
        EXPECT_LT(release.server.bodyBytesSent(), qint64(32) * 1024 * 1024);
        auto after = program.contents();
        EXPECT_EQ(after.take(QStringLiteral("Update.failed")), failedToday("network"));
        auto expectedFiles = before;
        expectedFiles.remove(QStringLiteral("Update.tmp"));
        EXPECT_EQ(after, expectedFiles);
    }
}

TEST(UpdateLock, symptoraStartedDuringAnUpdateIsToldAndTheUpdaterWaitsForSymptora) {
    // An updater at work holds the folder's lock: a start of Symptora sees who holds it.
    {
        InstalledProgram program;
        program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
        PublishedRelease release;
        // The 500 ms delay keeps the probe in its download, and so holding the lock, while the
        // checks run.
        release.server.answer("/Files/Other/Update.syx", {200, release.package, -1, 500});
        QProcess updater;
        updater.setWorkingDirectory(program.path());
        updater.start(kProbe,
                      {program.path(), release.server.host(),
                       QString::fromLatin1(release.keys.publicKey.toHex()), QStringLiteral("-1")});
        // Update.tmp goes only once the updater has the lock, so its disappearance is the sign
        // that the probe holds it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !QFile::exists(program.file(QStringLiteral("Update.tmp"))); }, 10000));
        const InstanceLock lock = lockKnowledgeBase(program.file(QStringLiteral("Data.kbx")));
        EXPECT_FALSE(lock.file);
        EXPECT_TRUE(lock.heldElsewhere);
        EXPECT_TRUE(lock.heldByUpdater);
        EXPECT_EQ(updateInProgressMessage(),
                  QStringLiteral("Une mise à jour de Symptora est en cours. Relancez Symptora "
                                 "quand elle sera terminée."));
        // The probe has to be gone before its folder and server are destroyed at the end of the
        // block.
        updater.kill();
        updater.waitForFinished();
    }
    // A running Symptora keeps the updater from touching any file.
    {
        InstalledProgram program;
        program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
        PublishedRelease release;
        // This test plays the running Symptora: the lock is held as long as this object lives,
        // that is, to the end of the block.
        const InstanceLock symptoraRuns =
            lockKnowledgeBase(program.file(QStringLiteral("Data.kbx")));
        ASSERT_TRUE(symptoraRuns.file);
        EXPECT_FALSE(symptoraRuns.heldByUpdater);
        // Taken after the lock, whose own file is then in the folder and in the snapshot.
        const auto before = program.contents();
        UpdateSettings settings = release.settingsFor(program.path());
        settings.lockWait = std::chrono::milliseconds(300);

        const UpdateOutcome outcome = runUpdate(settings, kGoOn);

        EXPECT_EQ(outcome.status, UpdateOutcome::Status::Failed);
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("Symptora est encore ouvert")));
        EXPECT_EQ(program.contents(), before);
        // Nothing was asked of the server, so the lock comes before the download.
        EXPECT_TRUE(release.server.requests().isEmpty());
    }
    // Once done, the updater has let the lock go before Symptora starts again.
    {
        InstalledProgram program;
        program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
        PublishedRelease release;
        ASSERT_EQ(runUpdate(release.settingsFor(program.path()), kGoOn).status,
                  UpdateOutcome::Status::Installed);
        // A lock that can be taken here shows that runUpdate gave its own back before returning;
        // otherwise the restarted Symptora would find the updater still at work.
        EXPECT_TRUE(lockKnowledgeBase(program.file(QStringLiteral("Data.kbx"))).file);
    }
}

} // namespace
