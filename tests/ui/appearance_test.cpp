/*
 * Checks how the chosen look is kept in a small file, turned into an application style, restored
 * at start-up and changed from the menu. AppearanceFile handles the text, AppearanceStyles matches
 * a name to a theme, and ShellFixture runs the whole start-up while recording the dialogs shown.
 * The file is compared byte by byte, because its line ending and its encoding are part of the
 * format.
 */
#include "shell_fixture.h"
#include "ui/appearance_file.h"
#include "ui/appearance_styles.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

using namespace symptora;
using namespace symptora::test;

namespace {

// Opened without the Text flag, so "\r\n" comes back as two bytes on Windows too.
QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(AppearanceFile, readsTheFirstLineAndCreatesAMissingOrEmptyFile) {
    struct Case {
        std::optional<QByteArray> before; // nothing: no file
        QString look;
        QByteArray after;
    };
    // Only a missing or empty file is written, with the default look. One that has content keeps
    // its bytes, even without a final line break. The byte 0xE9 is é in Windows-1252.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("Cyan Dusk"), "Cyan Dusk\r\n"},
        {QByteArray(), QStringLiteral("Cyan Dusk"), "Cyan Dusk\r\n"},
        {QByteArray("Obsidian\r\nautre\r\n"), QStringLiteral("Obsidian"), "Obsidian\r\nautre\r\n"},
        {QByteArray("Aqua Light Slate"), QStringLiteral("Aqua Light Slate"), "Aqua Light Slate"},
        {QByteArray("Am\xE9thyste\n"), QStringLiteral("Améthyste"), "Am\xE9thyste\n"},
        // Only the head of an oversized file is read, and the file is left as it is.
        {QByteArray(10'000'000, 'a'), QString(kMostAppearanceBytes, u'a'),
         QByteArray(10'000'000, 'a')},
        {QByteArray("Obsidian\r\n") + QByteArray(10'000'000, 'a'), QStringLiteral("Obsidian"),
         QByteArray("Obsidian\r\n") + QByteArray(10'000'000, 'a')},
    };
    for (const Case& c : cases) {
        // A new directory for each case, removed at the end of the round, so no file is left for
        // the next one.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Apparence.app"));
        if (c.before) {
            // The inner block closes the file, and so flushes it, before AppearanceFile reads it.
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(*c.before);
        }
        AppearanceFile appearance(path);

        EXPECT_TRUE(appearance.loadOrCreate());

        EXPECT_EQ(appearance.lookName(), c.look);
        EXPECT_EQ(readAll(path), c.after);
    }
}

TEST(AppearanceFile, savesOneLineInWindows1252OrTellsWhyItCannot) {
    QTemporaryDir dir;
    AppearanceFile appearance(dir.filePath(QStringLiteral("Apparence.app")));
    // Creates the file with the default look, so the save below has to replace a line, not add
    // one.
    appearance.loadOrCreate();

    EXPECT_TRUE(appearance.Save_Appearance(QStringLiteral("Améthyste")));
    // The é takes one byte; UTF-8 would write two.
    EXPECT_EQ(readAll(appearance.path()), QByteArray("Am\xE9thyste\r\n"));
    EXPECT_EQ(appearance.lines(), QStringList{QStringLiteral("Améthyste")});

    // The folder "absent" does not exist and saving does not create it, so the call fails and
    // explains why through the optional error text.
    AppearanceFile nowhere(dir.filePath(QStringLiteral("absent/Apparence.app")));
    QString error;
    EXPECT_FALSE(nowhere.Save_Appearance(QStringLiteral("Obsidian"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("absent/Apparence.app\" : le dossier")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("n'existe pas")));
}

TEST(AppearanceStyles, theFourThemesAreDistinctAndMatchedIgnoringCase) {
    AppearanceStyles styles;
    // Equal colours collapse in a set, so a size of 4 means that no two themes share a window
    // colour.
    QSet<QRgb> windows;
    for (const QString& theme : themeNames()) {
        ASSERT_TRUE(styles.apply(theme.toUpper()));
        // The active look has the theme's own spelling, not the upper case text passed in.
        EXPECT_EQ(styles.activeLook(), theme);
        windows.insert(QApplication::palette().color(QPalette::Window).rgb());
    }
    EXPECT_EQ(windows.size(), 4);
    // The start of a name is no match. After the refusal "Windows" is the active look and the
    // style sheet is empty.
    EXPECT_FALSE(styles.apply(QStringLiteral("Cyan")));
    EXPECT_EQ(styles.activeLook(), QStringLiteral("Windows"));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// What start-up makes of the appearance file: the look applied, the menu item checked, the
// error box for an unknown look.
TEST(AppearanceAtStartup, appliesTheFileLookAndChecksTheItemWithExactlyThatName) {
    struct Case {
        std::optional<QByteArray> file;
        QString applied;
        QString checked; // empty: no item checked
        QString error;   // empty: no error box
    };
    // Two comparisons meet here. The theme is matched ignoring case, so "obsidian" applies
    // "Obsidian"; the menu item needs the exact spelling, so nothing is checked for it. "Amethyst
    // kamri" is the menu's spelling of the theme "Amethyst Kamri", so that case gets both.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("Cyan Dusk"), QStringLiteral("Cyan Dusk (Par défaut)"), {}},
        {QByteArray("obsidian\r\n"), QStringLiteral("Obsidian"), {}, {}},
        {QByteArray("Amethyst kamri\r\n"),
         QStringLiteral("Amethyst Kamri"),
         QStringLiteral("Amethyst kamri"),
         {}},
        {QByteArray("Windows\r\n"), QStringLiteral("Windows"), QStringLiteral("Windows"), {}},
        {QByteArray("Inconnu\r\n"),
         QStringLiteral("Windows"),
         {},
         QStringLiteral("Style 'Inconnu' non trouvé")},
        // A damaged file of one long line: the box quotes the name's first 60 characters.
        {QByteArray(1'000'000, 'a'),
         QStringLiteral("Windows"),
         {},
         QStringLiteral("Style '") + QString(59, u'a') + QStringLiteral("…' non trouvé")},
    };
    for (const Case& c : cases) {
        ShellFixture shell;
        if (c.file) {
            // Has to come before start(), which reads the file.
            shell.writeAppearance(*c.file);
        }

        ASSERT_TRUE(shell.start());

        EXPECT_EQ(shell.startup().styles().activeLook(), c.applied);
        // Stays empty when no item is checked, which is what the cases without a menu match
        // expect.
        QString checked;
        for (QAction* item : shell.window().lookActions) {
            if (item->isChecked()) {
                checked = item->text();
            }
        }
        EXPECT_EQ(checked, c.checked) << c.applied.toStdString();
        if (c.error.isEmpty()) {
            // Without an error, the information box is the first dialog; with one, the error box
            // comes before it.
            EXPECT_EQ(shell.dialogs.shown.front().title, QStringLiteral("Informations"));
        } else {
            const auto& box = shell.dialogs.shown.front();
            // For the name of a million letters the quoted part is 59 letters and the ellipsis, 60
            // characters together.
            EXPECT_EQ(box.text, c.error);
            EXPECT_EQ(box.icon, MessageIcon::Error);
            EXPECT_EQ(box.buttons, MessageButtons(MessageButton::Close));
            EXPECT_EQ(shell.dialogs.shown.at(1).title, QStringLiteral("Informations"));
        }
    }
}

TEST(AppearanceMenu, choosingALookAppliesRemembersAndClearsTheAnalysisEveryTime) {
    ShellFixture shell;
    ASSERT_TRUE(shell.start());
    TForm1& window = shell.window();
    // Attached after the start, so it counts only what the menu causes.
    QSignalSpy clearAll(&window.session(), &CaseSession::caseCleared);
    QAction* obsidian = window.lookActions.back();

    obsidian->trigger();
    EXPECT_EQ(shell.startup().styles().activeLook(), QStringLiteral("Obsidian"));
    EXPECT_EQ(shell.appearanceBytes(), QByteArray("Obsidian\r\n"));
    EXPECT_TRUE(obsidian->isChecked());
    EXPECT_EQ(clearAll.count(), 1);

    // Choosing the look already active is not skipped: the analysis is cleared again. Triggering a
    // checkable action normally flips it, so the check that it stays checked matters.
    obsidian->trigger();
    EXPECT_EQ(clearAll.count(), 2);
    EXPECT_TRUE(obsidian->isChecked());

    window.lookActions.front()->trigger();
    // The new name replaces the old line.
    EXPECT_EQ(shell.appearanceBytes(), QByteArray("Windows\r\n"));
    EXPECT_FALSE(obsidian->isChecked());
    EXPECT_EQ(clearAll.count(), 3);
}

} // namespace
