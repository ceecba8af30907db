// From the main program's start-up decision to the restarted program, against a local server.
#include "core/version_label.h"
#include "presentation/update_handoff.h"
#include "testlib/scripted_services.h"
#include "ui/http_content_fetcher.h"
#include "start_up_fixture.h"
#include "updater/update_window.h"
#include "updater/updater_shell.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace symptora::updater;

namespace {

// The two halves meet in the program folder: the start-up decision leaves Update.tmp there, and
// the window's update picks it up with settings made from the same release. The first half must
// succeed for the second to have work, hence the ASSERT.
TEST(UpdateEndToEnd, aNewVersionIsHandedOverInstalledWithTheRecordsKeptAndSymptoraRestarted) {
    InstalledProgram program;
    PublishedRelease release;
    release.server.answer("/Files/Other/Symptora.syx", {200, "3.6"});
    RecordingStarter starter;
    ScriptedDialogs dialogs;

    // Symptora 3.5 hears of 3.6: it hands over and ends.
    ASSERT_TRUE(startUpHandsOver(program, release, starter, dialogs));
    // The server's text is written with CR LF added, so "3.6" becomes five bytes; the same line
    // ending comes back in the window's label below.
    EXPECT_EQ(program.read(QStringLiteral("Update.tmp")), QByteArray("3.6\r\n"));
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].program, program.file(QStringLiteral("Update")));
    EXPECT_TRUE(dialogs.shown.empty());

    // The updater does its work on its own thread and shows the outcome.
    RecordingUpdaterShell shell;
    TSymptora_UpDate window(shell, release.settingsFor(program.path()));
    window.show();
    EXPECT_EQ(window.size(), QSize(423, 116));
    // qWaitFor keeps this thread's event loop turning, which the local server and the window both
    // need while the update runs on its own thread. The OK button appears at the end, after
    // success and failure alike, and the messages are printed in case of a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.SB_OK->isVisible(); }, 10000))
        << shell.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shell.messages.isEmpty());
    EXPECT_EQ(window.Label_UpDate->text(),
              QStringLiteral("Mis à jour faite avec succès, Version actuelle : 3.6\r\n"));
    EXPECT_TRUE(window.Label_MSG->isVisible());
    EXPECT_EQ(window.Label_MSG->text(), QStringLiteral("Vos fiches et scores ont été conservés"));

    for (const char* gone : {"Update.tmp", "Update.syx", "Update.failed", "Update.staging"}) {
        EXPECT_FALSE(QFile::exists(program.file(QString::fromLatin1(gone)))) << gone;
    }
    EXPECT_EQ(program.read(QStringLiteral("Symptora")), QByteArray("new main program"));
    // The mode 0100755 given in the package has to reach the disk, or the restart below could not
    // run the program.
    EXPECT_TRUE(QFile(program.file(QStringLiteral("Symptora"))).permissions() &
                QFileDevice::ExeOwner);
    EXPECT_EQ(program.read(QStringLiteral("docs/Nouveautés.txt")), QByteArray("Version 3.6\r\n"));
    // The package carries "Cyan Dusk" and an empty Apprentissage.syx under these names, so finding
    // the old bytes shows that both were skipped.
    EXPECT_EQ(program.read(QStringLiteral("Apparence.app")), QByteArray("Obsidian\r\n"));
    EXPECT_EQ(program.read(QStringLiteral("Apprentissage.syx")),
              QByteArray("Grippe\r\nFièvre\r\n2\r\n"));

    // The new knowledge base, its label intact, holds the physician's sheets and scores.
    const QString kb = program.file(QStringLiteral("Data.kbx"));
    const auto label = readVersionLabel(kb);
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(label->versionText, QStringLiteral("3.6"));
    // The published base has a sheet of its own, 'Exemple'. The whole list is compared, so the
    // physician's row must have replaced it: had it survived, the result would hold a second
    // entry, set off by a '|'.
    EXPECT_EQ(queryText(kb, "SELECT group_concat(N || ':' || ID, '|') FROM Fiche"),
              QStringLiteral("7:Dupont   [01/02/2025  10:00:00]"));
    EXPECT_EQ(queryText(kb, "SELECT Analyse FROM diagnostics_parallele"),
              QStringLiteral("Analyse 1"));
    EXPECT_EQ(queryText(kb, "SELECT S FROM Score"), QStringLiteral("80 %"));
    EXPECT_EQ(queryText(kb, "SELECT V FROM Prm WHERE T = 'PX_EXE_Path'"),
              QStringLiteral("/opt/praxilo/praxilo"));
    EXPECT_EQ(readVersionLabel(program.file(QStringLiteral("Data.kbx.bak")))->versionText,
              QStringLiteral("3.5"));

    // "OK" starts Symptora again from its folder.
    QTest::mouseClick(window.SB_OK, Qt::LeftButton);
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].first, program.file(QStringLiteral("Symptora")));
    EXPECT_EQ(shell.started[0].second, program.path());
    EXPECT_FALSE(window.isVisible());
}

TEST(UpdateEndToEnd, whenTheRecordsCannotBeCarriedTheOldBaseStaysAsBackupAndTheResetIsShown) {
    InstalledProgram program;
    program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
    const QByteArray oldKb = program.read(QStringLiteral("Data.kbx"));
    // A signed release whose knowledge base no database engine can open.
    PublishedRelease release({{QStringLiteral("Data.kbx"), QByteArray(8192, 'x')}});

    RecordingUpdaterShell shell;
    TSymptora_UpDate window(shell, release.settingsFor(program.path()));
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.SB_OK->isVisible(); }, 10000));

    EXPECT_TRUE(shell.messages.isEmpty());
    EXPECT_EQ(window.Label_MSG->text(),
              QStringLiteral("La liste des cas diagnostiqués enregistrés a été réinitialisée"));
    // The old base must be kept byte for byte, so that the sheets can still be recovered from it,
    // while the unreadable new file stays in place: a failure to carry the records does not undo
    // the update.
    EXPECT_EQ(program.read(QStringLiteral("Data.kbx.bak")), oldKb);
    EXPECT_EQ(program.read(QStringLiteral("Data.kbx")), QByteArray(8192, 'x'));
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("Update.staging"))));
}

TEST(UpdateEndToEnd, afterARefusedPackageSymptoraGoesOnAndOnlyALaterVersionIsTriedAgain) {
    InstalledProgram program;
    PublishedRelease release;
    release.server.answer("/Files/Other/Symptora.syx", {200, "3.6"});
    // The key is right but the signed bytes are not, so the signature is well formed and still
    // does not match the package. This replaces the valid pair that the constructor has already
    // served.
    release.serve(release.package, updater::signPackage("other bytes", release.keys.secretKey));
    RecordingStarter starter;
    ScriptedDialogs dialogs;
    ASSERT_TRUE(startUpHandsOver(program, release, starter, dialogs));
    // Taken after the hand-over, so Update.tmp is in it and has to be removed from the expected
    // files below.
    const auto before = program.contents();

    RecordingUpdaterShell shell;
    {
        TSymptora_UpDate window(shell, release.settingsFor(program.path()));
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.SB_OK->isVisible(); }, 10000));
        ASSERT_EQ(shell.messages.size(), 1);
        EXPECT_TRUE(
            shell.messages[0].startsWith(QStringLiteral("Erreur lors de la mise à jour : ")));
        EXPECT_FALSE(window.Label_MSG->isVisible());
        EXPECT_EQ(window.Label_UpDate->text(),
                  QStringLiteral("Mise à jour en cours. Veuillez patienter, s'il vous plait ..."));
        // The way out of the error: the installed version starts again.
        QTest::mouseClick(window.SB_OK, Qt::LeftButton);
        ASSERT_EQ(shell.started.size(), 1u);
        EXPECT_EQ(shell.started[0].first, program.file(QStringLiteral("Symptora")));
    }
    auto after = program.contents();
    // take() removes the record from the map as it reads it, so the rest can be compared with the
    // earlier state. The record has three parts: the kind of failure, the day, and the refused
    // hand-off with its CR LF.
    EXPECT_EQ(after.take(QStringLiteral("Update.failed")),
              "refused\n" + QDate::currentDate().toString(Qt::ISODate).toLatin1() + "\n3.6\r\n");
    auto expected = before;
    expected.remove(QStringLiteral("Update.tmp"));
    EXPECT_EQ(after, expected);

    // The next start sees 3.6 again but does not hand over; 3.7 is tried normally.
    EXPECT_FALSE(startUpHandsOver(program, release, starter, dialogs));
    EXPECT_EQ(starter.started.size(), 1u);
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("Update.tmp"))));
    release.server.answer("/Files/Other/Symptora.syx", {200, "3.7"});
    EXPECT_TRUE(startUpHandsOver(program, release, starter, dialogs));
    EXPECT_EQ(program.read(QStringLiteral("Update.tmp")), QByteArray("3.7\r\n"));
    EXPECT_TRUE(dialogs.shown.empty());
}

} // namespace
