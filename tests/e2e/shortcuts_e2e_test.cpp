// On a real X display: the menu's keys act with the focus in the sign entry box, where the
// platform's key bindings give a line edit keys of its own (Ctrl+E "end of line", Ctrl+D
// "delete"). The offscreen platform has no such bindings, hence this test.
#include "../ui/shell_fixture.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;

namespace {

TEST(ShortcutsOnX11, everyMenuKeyActsWithTheFocusInTheSignEntryBox) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ShellFixture shell;
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(shell.showAndActivate());
    TForm1& window = shell.window();

    QList<QAction*> commands;
    for (QAction* action : window.menuBar()->findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty()) {
            commands.append(action);
        }
    }
    ASSERT_FALSE(commands.isEmpty());

    for (QAction* action : commands) {
        // Some commands move the focus or change the tab: each key starts from the sign box,
        // with a sign being typed.
        window.Entree_Edition->setCurrentIndex(TForm1::SignsTab);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.CB_S->setFocus();
        window.CB_S->setEditText(QStringLiteral("Fi"));
        ASSERT_TRUE(waitUntil([&] { return window.CB_S->hasFocus(); }));
        int triggered = 0;
        const auto connection =
            QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });

        const QKeyCombination key = action->shortcut()[0];
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        QApplication::processEvents();

        EXPECT_EQ(triggered, 1) << action->text().toStdString() << " ("
                                << action->shortcut().toString().toStdString() << ")";
        QObject::disconnect(connection);
        // Close whatever the command left open on top of the window.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    }
}

} // namespace
