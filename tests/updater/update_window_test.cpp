// The updater's window while the work goes on: "Annuler", and closing it at any moment. Kept
// apart from the other updater tests so that it builds alone under the sanitizers.
#include "update_fixture.h"
#include "updater/update_window.h"

#include <QDate>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace symptora;
using namespace symptora::test;
using namespace symptora::updater;

namespace {

// Builds the bytes expected in Update.failed: the kind, today's date in ISO form, then the same
// "3.6" line, CRLF included, that the tests write to Update.tmp.
QByteArray failedToday(const char* kind) {
    return QByteArray(kind) + '\n' + QDate::currentDate().toString(Qt::ISODate).toLatin1() +
           "\n3.6\r\n";
}

TEST(UpdateWindow, annulerClosingOrEscapeStopATricklingDownloadAndStartSymptoraAgain) {
    const struct {
        const char* name;
        std::function<void(TSymptora_UpDate&)> stop;
    } ways[] = {
        {"Annuler", [](TSymptora_UpDate& w) { QTest::mouseClick(w.SB_Annuler, Qt::LeftButton); }},
        {"closing the window", [](TSymptora_UpDate& w) { w.close(); }},
        {"Escape", [](TSymptora_UpDate& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    PublishedRelease release;
    // The rounds share this server and its answer; the program folder, shell and window are new in
    // each.
    release.server.answer("/Files/Other/Update.syx", {200, release.package, -1, 200});
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        InstalledProgram program;
        program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
        // Taken after Update.tmp is written, so that file has to be removed from the expected
        // contents below.
        const auto before = program.contents();
        RecordingUpdaterShell shell;
        TSymptora_UpDate window(shell, release.settingsFor(program.path()));
        window.show();
        EXPECT_TRUE(window.SB_Annuler->isVisible());
        EXPECT_EQ(window.SB_Annuler->text(), QStringLiteral("Annuler"));
        // Runs the event loop, which lets the window get to work before it is stopped.
        QTest::qWait(300);

        way.stop(window);

        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 5000));
        EXPECT_TRUE(shell.messages.isEmpty());
        // ASSERT, because the next line indexes the list.
        ASSERT_EQ(shell.started.size(), 1u);
        EXPECT_EQ(shell.started[0].first, program.file(QStringLiteral("Symptora")));
        auto after = program.contents();
        // take() also removes the file from the map, so the last comparison covers the rest of the
        // folder.
        EXPECT_EQ(after.take(QStringLiteral("Update.failed")), failedToday("other"));
        auto expected = before;
        expected.remove(QStringLiteral("Update.tmp"));
        EXPECT_EQ(after, expected);
    }
}

TEST(UpdateWindow, closedMidWorkAHundredTimesItNeverHangsNorLeavesAHalfInstalledProgram) {
    PublishedRelease release;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        InstalledProgram program;
        program.write(QStringLiteral("Update.tmp"), "3.6\r\n");
        RecordingUpdaterShell shell;
        {
            // The inner block destroys the window before the folder is examined, while the shell
            // it refers to is still alive.
            auto window =
                std::make_unique<TSymptora_UpDate>(shell, release.settingsFor(program.path()));
            window->show();
            // From before the first request to after the end (an update takes about 0.1 s).
            QTest::qWait(round * 3 % 150);
            window->close();
        }
        expectOneWholeReleaseWithTheSheets(program);
        EXPECT_TRUE(shell.messages.isEmpty());
    }
}

} // namespace
