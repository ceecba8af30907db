/*
 * Drives the exam tab of the running main window with real keys and clicks and checks what enters
 * the exam formula. Two paths lead there: the boxes CB_E and CB_ER, walked in order by
 * validatePair, and the search window Form16, answered through searchExam or an onWindow callback.
 * Either way the outcome is read back from session().EC_List(), the formula text, the tab titles
 * and the message boxes recorded by shell.dialogs. That record grows during a test, so a test that
 * makes several checks on it clears it in between.
 */
#include "entry_fixture.h"
#include "ui/candidate_list.h"
#include "ui/exam_search_window.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace symptora;
using namespace symptora::test;

namespace {

// Key for onWindow: the callback runs only if this text equals the title of the window being
// opened.
const QString kExamSearch = QStringLiteral("Recherche d'examens complémentaires");

class ExamEntryTest : public EntryWindowTest {
protected:
    // The base set-up has to come first because it starts the program that window() returns. The
    // exam tab is then made current, since a widget on a hidden page cannot hold the keyboard
    // focus.
    void SetUp() override {
        EntryWindowTest::SetUp();
        window().Entree_Edition->setCurrentIndex(TForm1::ExamsTab);
    }

    // Types the beginning of an exam, chooses result and presses Enter in the result list.
    void validatePair(const QString& exam, const QString& result) {
        // The exam may be given by its first letters, as the box completes them: "t" becomes "TDR"
        // and "n" becomes "NFS".
        window().CB_E->setFocus();
        QTest::keyClicks(window().CB_E, exam);
        press(Qt::Key_Return);
        // An open popup takes the keyboard in Qt, so it is closed before the focus and the last
        // Enter go to the box itself.
        window().CB_ER->hidePopup();
        const int index = window().CB_ER->findText(result);
        // A fatal assertion leaves only this helper, so the calling test still goes on to its own
        // checks.
        ASSERT_GE(index, 0) << result.toStdString();
        window().CB_ER->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit window().CB_ER->activated(index);
        window().CB_ER->setFocus();
        press(Qt::Key_Return);
    }
};

TEST_F(ExamEntryTest, aChosenPairJoinsTheExamFormulaAndASecondOneIsRefused) {
    EXPECT_EQ(
        items(window().CB_E),
        (QStringList{QStringLiteral("NFS"), QStringLiteral("PCR grippe"), QStringLiteral("TDR")}));
    EXPECT_TRUE(window().CB_E->hasFocus());

    validatePair(QStringLiteral("t"), QStringLiteral("Positif"));

    // The exam list opens with its operator even for a first pair, so one pair makes two elements.
    // The text of the formula leaves that leading "and" out.
    EXPECT_EQ(window().session().EC_List(),
              (QStringList{QStringLiteral("and"), QStringLiteral("TDR : Positif")}));
    EXPECT_EQ(examFormulaText(), QStringLiteral("TDR : Positif"));
    EXPECT_EQ(diagnoses(), QStringList{QStringLiteral("99 Angine streptococcique")});
    // The star marks the tab whose formula has an entry. No sign was typed here, so the signs tab
    // only shows its new count.
    EXPECT_EQ(tabTitle(TForm1::ExamsTab), QStringLiteral("Examens complémentaires (1) *"));
    EXPECT_EQ(tabTitle(TForm1::SignsTab), QStringLiteral("Signes cliniques / Symptômes (3)"));
    EXPECT_TRUE(window().CB_E->currentText().isEmpty());
    EXPECT_EQ(window().CB_ER->count(), 0);
    EXPECT_TRUE(window().CB_E->hasFocus());
    EXPECT_TRUE(messages().isEmpty());

    // The pair waiting to be validated stays: validating it again meets the formula.
    window().SB_Validation_EC->click();
    EXPECT_EQ(messages(), QStringList{kAlreadySelected});
    // A refused pair adds neither an operator nor an entry: the list keeps the two elements it
    // had.
    EXPECT_EQ(window().session().EC_List().size(), 2);
}

TEST_F(ExamEntryTest, theResultsAreThoseTheEvokedDiagnosesGiveForTheChosenExam) {
    QTest::keyClicks(window().CB_E, QStringLiteral("n"));
    EXPECT_EQ(window().CB_E->currentText(), QStringLiteral("NFS"));
    // Two pathologies give "normale": it is offered once.
    EXPECT_EQ(items(window().CB_ER), QStringList{QStringLiteral("normale")});

    // One more letter leaves text that matches no exam, and the results of "NFS" must go with it.
    QTest::keyClicks(window().CB_E, QStringLiteral("x"));
    EXPECT_EQ(items(window().CB_ER), QStringList());
    // Leaving the box with text that is no exam empties it.
    window().SB_NOT_E->setFocus();
    EXPECT_TRUE(window().CB_E->currentText().isEmpty());
}

TEST_F(ExamEntryTest, notBeforeAnExamNegatesItAndRetirerTakesBothBack) {
    validatePair(QStringLiteral("n"), QStringLiteral("normale"));
    // "not" is pressed while the exam box is empty, so it waits for the next pair and takes the
    // place of the "and" that would otherwise precede it.
    window().SB_NOT_E->click();
    validatePair(QStringLiteral("p"), QStringLiteral("Positive"));

    EXPECT_EQ(window().session().EC_List(),
              (QStringList{QStringLiteral("and"), QStringLiteral("NFS : normale"),
                           QStringLiteral("not"), QStringLiteral("PCR grippe : Positive")}));
    EXPECT_EQ(examFormulaText(), QStringLiteral("NFS : normale\nnot PCR grippe : Positive"));
    // Negation only removes the pathologies that mark the exam as characteristic.
    EXPECT_EQ(diagnoses().size(), 2);

    // One click takes back an operator together with its pair, so the list goes from four elements
    // to two and no "not" is left dangling.
    window().SB_Supprimer_EC->click();
    EXPECT_EQ(window().session().EC_List(),
              (QStringList{QStringLiteral("and"), QStringLiteral("NFS : normale")}));
    EXPECT_EQ(examFormulaText(), QStringLiteral("NFS : normale"));

    // Removing the last pair also removes the leading "and". The list is then really empty, and
    // the tab title loses its star and returns to its starting count of 3.
    window().SB_Supprimer_EC->click();
    EXPECT_TRUE(window().session().EC_List().isEmpty());
    EXPECT_TRUE(examFormulaText().isEmpty());
    EXPECT_EQ(tabTitle(TForm1::ExamsTab), QStringLiteral("Examens complémentaires (3)"));
}

TEST_F(ExamEntryTest, theSearchWindowValidatesAFittingPairAndRefusesAnotherSex) {
    searchExam(QStringLiteral("ecbu urines"), QStringLiteral("ECBU : Positif"));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Le sexe de cette personne ne correspond pas !")});
    EXPECT_TRUE(window().session().EC_List().isEmpty());
    // The window forgets what it found when it closes.
    EXPECT_TRUE(window().Form16->Edit1->text().isEmpty());
    EXPECT_EQ(window().Form16->ListBox1->count(), 0);

    // The refusal above is still on record; without this the check for no message after the next
    // search would fail.
    shell.dialogs.shown.clear();
    searchExam(QStringLiteral("numeration"), QStringLiteral("NFS : normale"));
    // The words typed need not be the name of the exam: "numeration" brings up "NFS" as the first
    // line.
    EXPECT_EQ(foundExam, QStringLiteral("NFS : normale"));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(window().session().EC_List(),
              (QStringList{QStringLiteral("and"), QStringLiteral("NFS : normale")}));
    EXPECT_EQ(window().session().CurrentExamEntry(), QStringLiteral("NFS : normale"));

    // Found again: refused as already selected.
    shell.dialogs.shown.clear();
    searchExam(QStringLiteral("numeration"), QStringLiteral("NFS : normale"));
    EXPECT_EQ(messages(), QStringList{kAlreadySelected});
}

TEST_F(ExamEntryTest, aPairTheAnalysisDoesNotMentionOffersAParallelAnalysis) {
    validatePair(QStringLiteral("t"), QStringLiteral("Positif"));
    // Answers the question about a parallel analysis that the next search raises.
    shell.dialogs.answers = {MessageButton::No};

    searchExam(QStringLiteral("pcr grippe"), QStringLiteral("PCR grippe : Positive"));

    EXPECT_EQ(messages(),
              QStringList{QStringLiteral(
                  "Cette Entrée ne fait pas partie de la symptomatologie\r\n"
                  "des maladies proposées dans cette Analyse.\r\n"
                  "\r\n"
                  "Mais elle existe dans d'autres pathologies ou maladies associées.\r\n"
                  "\r\n"
                  "Voulez vous ouvrir une Analyse Paralléle ?")});
    // Declining leaves the formula as it was before the search, and the keyboard goes back to the
    // exam box.
    EXPECT_EQ(window().session().EC_List(),
              (QStringList{QStringLiteral("and"), QStringLiteral("TDR : Positif")}));
    EXPECT_TRUE(window().CB_E->hasFocus());
}

TEST_F(ExamEntryTest, enterInTheSearchListWithoutASelectedLineDoesNothing) {
    onWindow[kExamSearch] = [this] {
        TForm16* search = window().Form16;
        // Shown for real, so that the focus can be seen moving and the window staying open.
        search->show();
        search->Edit1->setFocus();
        search->Edit1->setText(QStringLiteral("nfs"));
        // Enter in the search box runs the search, moves the focus to the list and puts the
        // current row on the first line found.
        QTest::keyClick(search->Edit1, Qt::Key_Return);
        // The window's focus moved to the list (whichever window the platform made active).
        EXPECT_EQ(search->focusWidget(), search->ListBox1);
        EXPECT_EQ(search->ListBox1->currentRow(), 0);
        // Clearing the selection does not move the current row, which stays at 0. The window
        // therefore has to look at the selection, not at the current row, to know that no line was
        // chosen.
        search->ListBox1->clearSelection();
        QTest::keyClick(search->ListBox1, Qt::Key_Return);
        // Neither accepted nor closed: still open, waiting for a line.
        EXPECT_TRUE(search->isVisible());
        // Rejected is also the initial result of a QDialog, so this check alone would not tell an
        // open window from a cancelled one; the visibility check above does.
        EXPECT_EQ(search->result(), QDialog::Rejected);
        search->hide();
    };
    // The callback runs inside this click. The window is then answered as accepted, and still
    // nothing may join the formula, as no line was selected.
    window().SpeedButton6->click();
    EXPECT_TRUE(window().session().EC_List().isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ExamEntryTest, escapeInTheExamBoxClearsTheWholeAnalysis) {
    validatePair(QStringLiteral("t"), QStringLiteral("Positif"));
    window().CB_E->setFocus();
    press(Qt::Key_Escape);
    EXPECT_TRUE(window().session().EC_List().isEmpty());
    // The pair kept for validation has to go too, or the validation button could bring back an
    // exam of the analysis just cleared.
    EXPECT_TRUE(window().session().CurrentExamEntry().isEmpty());
    EXPECT_TRUE(examFormulaText().isEmpty());
    EXPECT_TRUE(window().CB_E->hasFocus());
}

} // namespace
