/*
 * Drives the main window from outside with keys, clicks and menu triggers, then checks what the
 * user would notice: focus, current tab, messages, captions and colours. The fixture starts a
 * fresh shell for each test and empties the record of scripted dialogs, so a test sees just the
 * messages it caused. Keys are sent to the widget that holds the focus, so a result depends on the
 * tab shown and the focus set just before. The expected texts are literal French captions, which
 * have to change together with the window.
 */
#include "shell_fixture.h"
#include "ui/advanced_list_view.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;

namespace {

// Prompt shared by the diagnosis commands, whether started by key or by button. It is compared as
// a whole, so a change of wording in the window has to be repeated here.
const QString kSelectDiagnosis = QStringLiteral("Veuillez sélectionner d'abord un diagnostic");

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both steps are fatal assertions: when one fails, GoogleTest skips the test body, which
        // would otherwise work on a window that did not come up.
        ASSERT_TRUE(shell.start());
        ASSERT_TRUE(shell.showAndActivate());
        // Starting and activating may already have shown dialogs. They are dropped here so that
        // exact comparisons such as a list of eleven messages count from zero.
        shell.dialogs.shown.clear();
    }

    TForm1& window() { return shell.window(); }

    // Types the key where the focus is, as the physician would.
    void press(QKeyCombination key) {
        // A shortcut has to work from the widget that would really receive the key, so the focus
        // widget comes first. The window itself is the fallback when nothing has the focus.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &window(), key.key(), key.keyboardModifiers());
    }

    void showTab(int tab) {
        window().Entree_Edition->setCurrentIndex(tab);
        // Lets the events queued by the tab change be handled before the test sends a key or reads
        // the focus.
        QApplication::processEvents();
    }

    ShellFixture shell;
};

// Runs a table of tab, key and button state. The keys are shared by several tabs, so each case
// checks the button that must react and also that the other watched buttons stay silent.
TEST_F(MainWindowTest, operatorKeysPressTheButtonOfTheShownTabOnly) {
    struct Case {
        int tab;
        Qt::Key key;
        bool orEnabled;
        QPushButton* TForm1::*pressed; // null: no button pressed
    };
    // The same key appears with different outcomes: F5 clicks SB_NOT_S on the signs tab, SB_NOT_E
    // on the exams tab and nothing on the pathologies tab. F6 on the signs tab is listed twice,
    // because it must do nothing while SB_OR_S is disabled.
    const Case cases[] = {
        {TForm1::SignsTab, Qt::Key_F4, false, &TForm1::SB_AND_S},
        {TForm1::ExamsTab, Qt::Key_F4, false, nullptr},
        {TForm1::NotesTab, Qt::Key_F4, false, nullptr},
        {TForm1::SignsTab, Qt::Key_F5, false, &TForm1::SB_NOT_S},
        {TForm1::ExamsTab, Qt::Key_F5, false, &TForm1::SB_NOT_E},
        {TForm1::PathologiesTab, Qt::Key_F5, false, nullptr},
        {TForm1::SignsTab, Qt::Key_F6, false, nullptr},
        {TForm1::SignsTab, Qt::Key_F6, true, &TForm1::SB_OR_S},
        {TForm1::ExamsTab, Qt::Key_F6, true, nullptr},
        {TForm1::NotesTab, Qt::Key_F9, false, &TForm1::SB_Interrogatoire},
    };
    // A button used in the pressed column must also be listed here; otherwise its click would not
    // be counted and the case would expect nothing of it.
    QPushButton* TForm1::*watched[] = {&TForm1::SB_AND_S, &TForm1::SB_NOT_S, &TForm1::SB_OR_S,
                                       &TForm1::SB_NOT_E, &TForm1::SB_Interrogatoire};
    for (const Case& c : cases) {
        showTab(c.tab);
        // Set in every case, since the state left by the previous case would otherwise decide
        // whether F6 works.
        window().SB_OR_S->setEnabled(c.orEnabled);
        // New spies for each case start at zero, so clicks from earlier cases are not counted
        // again.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (auto button : watched) {
            spies.push_back(
                std::make_unique<QSignalSpy>(window().*button, &QAbstractButton::clicked));
        }

        press(QKeyCombination(c.key));

        for (size_t i = 0; i < std::size(watched); ++i) {
            // A null member pointer equals no entry of watched, so such a case expects zero clicks
            // on all five buttons. For F9 on the notes tab the counts are 0, 0, 0, 0 and 1.
            const int expected = watched[i] == c.pressed ? 1 : 0;
            EXPECT_EQ(spies[i]->count(), expected)
                << "tab " << c.tab << ", key " << QKeySequence(c.key).toString().toStdString()
                << ", button " << (window().*watched[i])->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowTest, focusKeysFollowTheShownTab) {
    showTab(TForm1::SignsTab);
    // Focus starts in the results list so that the move to CB_S can only come from F2.
    window().AListView1->setFocus();
    press(QKeyCombination(Qt::Key_F2));
    EXPECT_TRUE(window().CB_S->hasFocus());

    press(QKeyCombination(Qt::Key_F3));
    EXPECT_TRUE(window().AListView1->hasFocus());

    showTab(TForm1::ExamsTab);
    window().AListView1->setFocus();
    press(QKeyCombination(Qt::Key_F2));
    EXPECT_TRUE(window().CB_E->hasFocus());

    // These two tabs have no entry box for F2 to go to, so the focus must stay where it was put.
    for (int tab : {TForm1::NotesTab, TForm1::PathologiesTab}) {
        showTab(tab);
        window().AListView1->setFocus();
        press(QKeyCombination(Qt::Key_F2));
        EXPECT_TRUE(window().AListView1->hasFocus()) << "tab " << tab;
    }
}

TEST_F(MainWindowTest, tabKeysShowTheirTabAndArrivingOnSignsEmptiesTheEntry) {
    // The window starts on the signs tab, so F10 comes last: placed first, it would pass without
    // changing anything. It also leaves the signs tab shown for the focus check after the loop.
    const std::pair<QKeyCombination, int> keys[] = {
        {QKeyCombination(Qt::Key_F11), TForm1::ExamsTab},
        {QKeyCombination(Qt::Key_F12), TForm1::NotesTab},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_P), TForm1::PathologiesTab},
        {QKeyCombination(Qt::Key_F10), TForm1::SignsTab},
    };
    for (const auto& [key, tab] : keys) {
        press(key);
        EXPECT_EQ(window().Entree_Edition->currentIndex(), tab);
    }
    EXPECT_TRUE(window().CB_S->hasFocus());

    // Leaves a half-typed sign behind, goes to the notes and comes back. Arriving on the signs tab
    // must drop both the text and any current item, hence the check for index -1.
    window().CB_S->setEditText(QStringLiteral("fièvre"));
    press(QKeyCombination(Qt::Key_F12));
    EXPECT_TRUE(window().RichEdit_N->hasFocus());
    press(QKeyCombination(Qt::Key_F10));
    EXPECT_TRUE(window().CB_S->currentText().isEmpty());
    EXPECT_EQ(window().CB_S->currentIndex(), -1);
}

TEST_F(MainWindowTest, arrivingOnPathologiesFocusesTheShownSignOrExamList) {
    // The list needs rows before the tab is shown, because arriving there is expected to make row
    // 0 current.
    window().LB_Path_E->addItems({QStringLiteral("NFS : normale"), QStringLiteral("CRP : élevée")});
    // Chosen while the pathologies tab is still hidden, so that the arrival has to look at which
    // inner page is shown to find the list to focus.
    window().Pathologies_doc->setCurrentIndex(TForm1::ExamsDoc);

    showTab(TForm1::PathologiesTab);

    EXPECT_TRUE(window().LB_Path_E->hasFocus());
    EXPECT_EQ(window().LB_Path_E->currentRow(), 0);
}

// Each command is tried with no row selected and must answer with the prompt. The second half
// selects a row and expects silence.
TEST_F(MainWindowTest, diagnosisCommandsAskForASelectedDiagnosisFirst) {
    showTab(TForm1::NotesTab);
    const QKeyCombination keys[] = {
        QKeyCombination(Qt::ControlModifier, Qt::Key_D),
        QKeyCombination(Qt::ControlModifier, Qt::Key_T),
        QKeyCombination(Qt::ControlModifier, Qt::Key_O),
        QKeyCombination(Qt::ControlModifier, Qt::Key_G),
    };
    for (const QKeyCombination& key : keys) {
        press(key);
    }
    for (QPushButton* button :
         {window().SpeedButton8, window().SpeedButton12, window().SpeedButton4,
          window().SpeedButton14, window().SpeedButton15, window().SpeedButton16,
          window().SpeedButton17}) {
        button->click();
    }

    // Four shortcuts plus seven buttons make eleven prompts. Comparing the whole list also catches
    // a command that shows the message twice or shows another one.
    EXPECT_EQ(shell.dialogs.messageTexts(), QStringList(11, kSelectDiagnosis));
    EXPECT_EQ(shell.dialogs.shown.front().title, QStringLiteral("Symptora"));
    EXPECT_EQ(shell.dialogs.shown.front().icon, MessageIcon::None);
    // A refused command must not have moved the user to another tab.
    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::NotesTab);

    shell.dialogs.shown.clear();
    // The item is created with the tree as parent, so the tree owns it and the test must not
    // delete it.
    auto* row =
        new QTreeWidgetItem(window().AListView1, {QStringLiteral("99"), QStringLiteral("Grippe")});
    row->setSelected(true);
    // With a selected diagnosis, one shortcut and one button stand for the two ways in; neither
    // may ask again.
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_D));
    window().SpeedButton4->click();
    EXPECT_TRUE(shell.dialogs.shown.empty());
}

TEST_F(MainWindowTest, pathologyLookupAsksForAChosenPathologyFirst) {
    // Index -1 means that no pathology is chosen, whatever the list holds at start.
    window().ComboBox7->setCurrentIndex(-1);
    window().SpeedButton10->click();
    EXPECT_EQ(shell.dialogs.messageTexts(),
              QStringList{QStringLiteral("Veuillez sélectionner d'abord une pathologie")});
}

TEST_F(MainWindowTest, shortcutsActEvenFromTheSignEntryBox) {
    showTab(TForm1::SignsTab);
    window().CB_S->setFocus();
    // A text box could keep a key combination for its own editing. Ctrl+D must still reach the
    // command while CB_S has the focus and holds text, and the prompt proves that it did.
    window().CB_S->setEditText(QStringLiteral("toux"));

    press(QKeyCombination(Qt::ControlModifier, Qt::Key_D));

    EXPECT_EQ(shell.dialogs.messageTexts(), QStringList{kSelectDiagnosis});
}

TEST_F(MainWindowTest, newSheetEmptiesThePendingSignAndOpensTheSheetDialog) {
    // A sign left waiting for a new sheet must not leak into a sheet the user starts by hand.
    window().session().holdPendingSign(QStringLiteral("grossesse"));

    press(QKeyCombination(Qt::ControlModifier, Qt::Key_N));

    EXPECT_TRUE(window().session().PendingSign().isEmpty());
    // The log is compared whole: one dialog opens and no question comes before it.
    EXPECT_EQ(shell.dialogs.log(), QStringList{QStringLiteral("dialog: Fiche patient")});
}

TEST_F(MainWindowTest, diagnosticsFolderIsCreatedAndOpened) {
    window().MI_DossierDiagnostics->trigger();
    // Fatal on purpose, because first() on an empty list is not allowed. The opener records the
    // address, so the test can compare it with a folder under the fixture's own documents
    // directory.
    ASSERT_EQ(shell.opener.opened.size(), 1);
    EXPECT_EQ(shell.opener.opened.first(), QUrl::fromLocalFile(shell.documents.filePath(
                                               QStringLiteral("Symptora/Diagnostics"))));
}

TEST_F(MainWindowTest, retainedDiagnosisIsClearedByItsButtonAndSelectedWholeByADoubleClick) {
    // Two words are needed here: an ordinary double click in a line edit selects one word, so
    // selecting both shows the special handling.
    window().JvEdit_dg->setText(QStringLiteral("Angine streptococcique"));
    QTest::mouseDClick(window().JvEdit_dg, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window().JvEdit_dg->selectedText(), QStringLiteral("Angine streptococcique"));

    window().SpeedButton2->click();
    EXPECT_TRUE(window().JvEdit_dg->text().isEmpty());
    // With the text gone, the placeholder is what the user reads in the field.
    EXPECT_EQ(window().JvEdit_dg->placeholderText(), QStringLiteral("Diagnostic retenu"));
}

// The whole menu: captions, order and shortcuts ("-" for a separator).
TEST_F(MainWindowTest, menuHasEveryCommandWithItsShortcut) {
    QStringList menu;
    // Flattens the menu bar into one list, a line per entry, so that a single comparison covers
    // captions, order, separators and shortcuts.
    for (QAction* top : window().menuBar()->actions()) {
        menu.append(top->text());
        // An entry without a submenu, such as Praxilo, gives its own line and nothing below it.
        if (top->menu() == nullptr) {
            continue;
        }
        for (QAction* item : top->menu()->actions()) {
            const QString key = item->shortcut().toString();
            // Two spaces mark an entry inside a menu. "Nouvelle Fiche" with its key becomes "
            // Nouvelle Fiche [Ctrl+N]", while an entry without a shortcut gets no brackets.
            menu.append(QStringLiteral("  ") +
                        (item->isSeparator() ? QStringLiteral("-") : item->text()) +
                        (key.isEmpty() ? QString() : QStringLiteral(" [") + key + u']'));
        }
    }
    // Captions are compared exactly, including the ampersand of the access key and the double
    // space in "Notes  du cas à diagnostiquer".
    const QStringList expected = {
        QStringLiteral("Fiche"),
        QStringLiteral("  Nouvelle Fiche [Ctrl+N]"),
        QStringLiteral("  Enregistrer Fiche [Ctrl+E]"),
        QStringLiteral("  Supprimer Fiche [Ctrl+S]"),
        QStringLiteral("  -"),
        QStringLiteral("  Dossier Diagnostics"),
        QStringLiteral("  -"),
        QStringLiteral("  Supprimer tout"),
        QStringLiteral("Fonctionnalités"),
        QStringLiteral("  Mode interrogatoire [F9]"),
        QStringLiteral("  -"),
        QStringLiteral("  Focaliser la liste des entrées [F2]"),
        QStringLiteral("  Focaliser la liste des diagnostics [F3]"),
        QStringLiteral("  -"),
        QStringLiteral("  and [F4]"),
        QStringLiteral("  not [F5]"),
        QStringLiteral("  or [F6]"),
        QStringLiteral("  -"),
        QStringLiteral("  Signes cliniques / Symptômes [F10]"),
        QStringLiteral("  Examens complémentaires [F11]"),
        QStringLiteral("  Notes  du cas à diagnostiquer [F12]"),
        QStringLiteral("  Pathologies [Ctrl+P]"),
        QStringLiteral("  -"),
        QStringLiteral("  Définition [Ctrl+D]"),
        QStringLiteral("  Traitement [Ctrl+T]"),
        QStringLiteral("  Notes pathologie [Ctrl+O]"),
        QStringLiteral("  Google image [Ctrl+G]"),
        QStringLiteral("  -"),
        QStringLiteral("  Ignorer l'entrée manquante [Ctrl+Shift+I]"),
        QStringLiteral("Cas cliniques"),
        QStringLiteral("Appa&rence"),
        QStringLiteral("  Windows"),
        QStringLiteral("  Amethyst kamri"),
        QStringLiteral("  Aqua Light Slate"),
        QStringLiteral("  Cyan Dusk (Par défaut)"),
        QStringLiteral("  Obsidian"),
        QStringLiteral("Praxilo"),
        QStringLiteral("A pr&opos"),
    };
    EXPECT_EQ(menu, expected);
}

TEST_F(MainWindowTest, startsWithItsFixedSizeAndInitialState) {
    // The central widget is measured, which leaves the menu bar and the window frame out of the
    // figure.
    EXPECT_EQ(window().centralWidget()->size(), QSize(620, 646));
    EXPECT_FALSE(window().SB_Web_S->isEnabled());
    EXPECT_EQ(window().SB_Web_S->toolTip(), QStringLiteral("Information Google"));
    EXPECT_FALSE(window().SB_OR_S->isEnabled());
    EXPECT_FALSE(window().SB_P_F->isEnabled());
    // The formula panes and the results are drawn on their own paper whatever the look.
    for (QAbstractScrollArea* paper : {static_cast<QAbstractScrollArea*>(window().RE_S),
                                       static_cast<QAbstractScrollArea*>(window().RE_E),
                                       static_cast<QAbstractScrollArea*>(window().LB_Path_S)}) {
        // Grabs the viewport as really painted and reads its middle pixel, so a style that ignores
        // the palette would be noticed. The panes must be empty at that spot, or a character could
        // be sampled instead.
        const QImage shot = paper->viewport()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.rect().center()), QColor(0xFFFFC4))
            << paper->objectName().toStdString();
    }
    const QImage results = window().AListView1->viewport()->grab().toImage();
    EXPECT_EQ(results.pixelColor(results.rect().center()), QColor(Qt::white));
    EXPECT_EQ(window().CB_S->palette().color(QPalette::Base), QColor(0x6CFF6C));
    EXPECT_EQ(window().CB_CLS->currentText(), QStringLiteral("Tri par Prévalence"));
    EXPECT_EQ(window().ComboBox1->currentText(), QStringLiteral("Wikipedia médicale"));
    EXPECT_EQ(window().AListView1->headerItem()->text(0), QStringLiteral("%"));
    EXPECT_EQ(window().AListView1->headerItem()->text(1), QStringLiteral("Diagnostics évoqués"));
    EXPECT_EQ(window().Label2->text(), QStringLiteral("Féminin"));
    EXPECT_EQ(window().Label4->text(), QStringLiteral("Sans précision"));
    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::SignsTab);
    QStringList docTabs;
    for (int i = 0; i < window().Pathologies_doc->count(); ++i) {
        docTabs.append(window().Pathologies_doc->tabText(i));
    }
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(docTabs, (QStringList{QStringLiteral("Définition"),
                                    QStringLiteral("Signes cliniques / Symptômes"),
                                    QStringLiteral("Examens complémentaires"),
                                    QStringLiteral("Traitement"), QStringLiteral("Notes")}));
}

} // namespace
