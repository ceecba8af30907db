/*
 * Runs the main window on a prepared knowledge base and gives the tests short ways to type, press
 * keys and read what is shown. SetUp fills and closes the knowledge base, installs the hook that
 * answers windows as they open, and only then starts the shell. A test that expects a window puts
 * a handler in onWindow under its title before the action that opens it.
 */
#include "entry_fixture.h"

#include "testlib/entry_kb.h"

#include "core/kb_query.h"
#include "ui/advanced_list_view.h"
#include "ui/candidate_list.h"
#include "ui/exam_search_window.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

namespace symptora::test {

void EntryWindowTest::SetUp() {
    // Called from SetUp and not from a constructor, so the version of the derived fixture is the
    // one that runs.
    fillKnowledgeBase(shell.kb.connection());
    shell.kb.connection().close();
    shell.dialogs.onShown = [this](const ScriptedDialogs::Shown& shown) {
        if (!shown.isDialog) {
            return;
        }
        // Copied: what the window does next may show other boxes and move the record.
        const QString title = shown.title;
        const auto handler = onWindow.find(title);
        if (handler != onWindow.end()) {
            handler->second();
        }
    };
    ASSERT_TRUE(shell.start());
    ASSERT_TRUE(shell.showAndActivate());
    // Forgets what was shown during start, so tests see only the messages they cause.
    shell.dialogs.shown.clear();
    window().CB_S->setFocus();
}

void EntryWindowTest::fillKnowledgeBase(KbConnection& connection) {
    fillEntryKb(connection);
}

void EntryWindowTest::typeSign(const QString& text) {
    window().CB_S->setFocus();
    QTest::keyClicks(window().CB_S, text);
}

void EntryWindowTest::press(Qt::Key key) {
    // Falls back on the window when no widget has the focus.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : &window(), key);
}

QStringList EntryWindowTest::items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts.append(box->itemText(i));
    }
    return texts;
}

QStringList EntryWindowTest::signItems() const {
    return items(window().CB_S);
}

void EntryWindowTest::searchExam(const QString& words, const QString& line) {
    // Registered before the click below, because it runs while the search window is being shown.
    // The texts are captured by value, since the handler stays in the map after this call.
    onWindow[QStringLiteral("Recherche d'examens complémentaires")] = [this, words, line] {
        TForm16* search = window().Form16;
        QTest::keyClicks(search->Edit1, words);
        // Keeps the first result, or an empty string when there is none, so a test can check the
        // ranking apart from the line chosen.
        foundExam = search->ListBox1->count() > 0 ? search->ListBox1->item(0)->text() : QString();
        const QList<QListWidgetItem*> lines = search->ListBox1->findItems(line, Qt::MatchExactly);
        ASSERT_EQ(lines.size(), 1) << line.toStdString();
        search->ListBox1->setCurrentItem(lines.first());
        search->Button1->click();
    };
    window().SpeedButton6->click();
}

QStringList EntryWindowTest::diagnoses() const {
    QStringList rows;
    TAdvancedListView* list = window().AListView1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        rows.append(list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(1));
    }
    return rows;
}

ScriptedDialogs::Shown EntryWindowTest::lastMessage() const {
    // Newest first, skipping dialogs; with no message at all, a default record is returned.
    for (auto shown = shell.dialogs.shown.rbegin(); shown != shell.dialogs.shown.rend(); ++shown) {
        if (!shown->isDialog) {
            return *shown;
        }
    }
    return {};
}

QString EntryWindowTest::diagnosisTitle() const {
    return window().AListView1->headerItem()->text(1);
}

QString EntryWindowTest::tabTitle(int tab) const {
    return window().Entree_Edition->tabText(tab);
}

QString EntryWindowTest::signFormulaText() const {
    return window().RE_S->toPlainText();
}

QString EntryWindowTest::examFormulaText() const {
    return window().RE_E->toPlainText();
}

} // namespace symptora::test
