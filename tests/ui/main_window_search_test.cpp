/*
 * Types, clicks and presses keys in the main window and checks that the sign formula, the
 * diagnoses and the counters follow. A sign entered in CB_S and validated with Enter joins
 * session().SCList(); a search then refills the diagnosis list, the items offered and the tab
 * titles. The scores expected here come from the small knowledge base that the fixture writes
 * before the program starts. LearnedSearchTest adds a learning file at that same moment, and the
 * last test starts its own shell on an emptied base.
 */
#include "core/kb_query.h"
#include "entry_fixture.h"
#include "ui/advanced_list_view.h"
#include "ui/main_window.h"
#include "ui/sort_mark_header.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace symptora;
using namespace symptora::test;

namespace {

// What an empty formula offers, in the order of the list. Tests that clear the formula compare
// with it again to prove that the offer is back to its start.
const QStringList kAllSigns = {QStringLiteral("Courbatures"), QStringLiteral("Fièvre"),
                               QStringLiteral("Langue framboisée"), QStringLiteral("Odynophagie"),
                               QStringLiteral("Toux sèche")};

class MainWindowSearchTest : public EntryWindowTest {
protected:
    // A beginning is enough, as the box completes it from the signs on offer: "fi" gives "Fièvre".
    // What a beginning completes to therefore depends on the formula already entered.
    void validate(const QString& typed) {
        typeSign(typed);
        press(Qt::Key_Return);
    }

    void clickHeader(int column) {
        QHeaderView* header = window().AListView1->header();
        // Qt item views receive the mouse on their viewport, so the click goes there. The point
        // lies five pixels inside the section, clear of its left border.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    }

    // In the coordinates of the list's viewport, so clicks built from it must be sent to that
    // viewport. The row must exist.
    QRect rowRect(int row) const {
        TAdvancedListView* list = window().AListView1;
        return list->visualItemRect(list->topLevelItem(row));
    }
};

TEST_F(MainWindowSearchTest, theFirstSearchOffersEverySignAndExamOfThePatientsPathologies) {
    EXPECT_EQ(signItems(), kAllSigns);
    EXPECT_EQ(tabTitle(TForm1::SignsTab), QStringLiteral("Signes cliniques / Symptômes (5)"));
    // "0", the line of a pathology without exams, is never offered.
    EXPECT_EQ(tabTitle(TForm1::ExamsTab), QStringLiteral("Examens complémentaires (3)"));
    // With an empty formula nothing is evoked, although signs, exams and pathologies are already
    // on offer.
    EXPECT_TRUE(diagnoses().isEmpty());
    QStringList pathologies;
    for (int i = 0; i < window().ComboBox7->count(); ++i) {
        pathologies.append(window().ComboBox7->itemText(i));
    }
    EXPECT_EQ(pathologies,
              (QStringList{QStringLiteral("Angine streptococcique"), QStringLiteral("Grippe"),
                           QStringLiteral("Gynécomastie pubertaire"), QStringLiteral("Prostatite"),
                           QStringLiteral("Scarlatine")}));
}

TEST_F(MainWindowSearchTest, aListedSignTypedThenEnterJoinsTheFormulaAndListsItsDiagnoses) {
    typeSign(QStringLiteral("odyn"));
    // Completed from the offered signs as the physician types.
    EXPECT_EQ(window().CB_S->currentText(), QStringLiteral("Odynophagie"));
    press(Qt::Key_Return);

    EXPECT_EQ(window().session().SCList(), QStringList{QStringLiteral("Odynophagie")});
    // The text of the sign formula ends with a space after a sign, unlike that of the exam
    // formula.
    EXPECT_EQ(signFormulaText(), QStringLiteral("Odynophagie "));
    EXPECT_EQ(diagnoses(), QStringList{QStringLiteral("99 Angine streptococcique")});
    EXPECT_EQ(diagnosisTitle(), QStringLiteral("1   Diagnostic évoqué"));
    // The count is the number of signs still on offer: five at the start, now the two that go with
    // the remaining diagnosis. "Odynophagie" itself is no longer among them.
    EXPECT_EQ(tabTitle(TForm1::SignsTab), QStringLiteral("Signes cliniques / Symptômes (2) *"));
    EXPECT_EQ(tabTitle(TForm1::ExamsTab), QStringLiteral("Examens complémentaires (2)"));
    EXPECT_EQ(signItems(), (QStringList{QStringLiteral("Fièvre"), QStringLiteral("Toux sèche")}));
    EXPECT_TRUE(window().CB_S->currentText().isEmpty());
    // "or" needs something before it, so its button is enabled once the formula has an element.
    EXPECT_TRUE(window().SB_OR_S->isEnabled());
    EXPECT_TRUE(window().SB_P_F->isEnabled());
    EXPECT_FALSE(window().SB_Web_S->isEnabled());

    // One letter suffices now that only "Fièvre" and "Toux sèche" are on offer. The "and" is added
    // without being typed.
    validate(QStringLiteral("f"));
    EXPECT_EQ(window().session().SCList(), (QStringList{QStringLiteral("Odynophagie"), QStringLiteral("and"),
                                            QStringLiteral("Fièvre")}));
    EXPECT_EQ(signFormulaText(), QStringLiteral("Odynophagie and Fièvre "));
    EXPECT_EQ(diagnoses(), QStringList{QStringLiteral("99 Angine streptococcique")});
}

TEST_F(MainWindowSearchTest, scoresRankByPrevalenceOrByProbability) {
    validate(QStringLiteral("fi"));
    EXPECT_EQ(diagnoses(),
              (QStringList{QStringLiteral("99 Angine streptococcique"), QStringLiteral("82 Grippe"),
                           QStringLiteral("11 Scarlatine")}));
    EXPECT_EQ(diagnosisTitle(), QStringLiteral("3   Diagnostics évoqués"));

    window().CB_CLS->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is sent by hand.
    emit window().CB_CLS->activated(1);
    // The title of the score column changes with the sort: under "0," a score of 74 reads as 0,74,
    // where the other sort shows a percentage.
    EXPECT_EQ(window().AListView1->headerItem()->text(0), QStringLiteral("0,"));
    // Prevalence times the share of each pathology's sign text that "Fièvre" is.
    EXPECT_EQ(diagnoses(),
              (QStringList{QStringLiteral("99 Angine streptococcique"), QStringLiteral("74 Grippe"),
                           QStringLiteral("15 Scarlatine")}));
}

TEST_F(MainWindowSearchTest, changingTheSortWithAnEmptyFormulaOnlyRetitlesTheScores) {
    // Starts from another tab, so that the return to the signs tab can be seen as an effect of
    // changing the sort.
    window().Entree_Edition->setCurrentIndex(TForm1::PathologiesTab);
    window().CB_CLS->setCurrentIndex(1);
    emit window().CB_CLS->activated(1);
    EXPECT_EQ(window().AListView1->headerItem()->text(0), QStringLiteral("0,"));
    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::SignsTab);
    EXPECT_TRUE(diagnoses().isEmpty());

    window().CB_CLS->setCurrentIndex(0);
    emit window().CB_CLS->activated(0);
    EXPECT_EQ(window().AListView1->headerItem()->text(0), QStringLiteral("%"));
}

TEST_F(MainWindowSearchTest, retirerRemovesOneElementAtATimeAndSuggestsFromWhatIsLeft) {
    // Two signs and the "and" between them make three elements, which the clicks below take away
    // one by one.
    validate(QStringLiteral("odyn"));
    validate(QStringLiteral("f"));
    // Gives CB_R an analysis to hold, whose fate is checked once the formula is empty.
    window().session().Add_Analyse(QStringLiteral("[Odynophagie]"));

    // Typing is cleared first; the formula stays.
    typeSign(QStringLiteral("t"));
    window().SB_Supprimer_S->click();
    EXPECT_TRUE(window().CB_S->currentText().isEmpty());
    // The first click only emptied the box: all three elements are still there.
    EXPECT_EQ(window().session().SCList().size(), 3);

    window().SB_Supprimer_S->click();
    // Only the sign goes and its "and" stays, whereas the exam formula gives up the operator and
    // the pair together.
    EXPECT_EQ(window().session().SCList(), (QStringList{QStringLiteral("Odynophagie"), QStringLiteral("and")}));
    EXPECT_EQ(signFormulaText(), QStringLiteral("Odynophagie and "));
    // The formula ends on "and": nothing is evoked, the entry offers what "Odynophagie" evokes.
    EXPECT_TRUE(diagnoses().isEmpty());
    EXPECT_EQ(diagnosisTitle(), QStringLiteral("Diagnostics évoqués"));
    EXPECT_EQ(signItems(), (QStringList{QStringLiteral("Fièvre"), QStringLiteral("Toux sèche")}));

    // Backspace in the empty entry box is "Retirer".
    window().CB_S->setFocus();
    press(Qt::Key_Backspace);
    EXPECT_EQ(window().session().SCList(), QStringList{QStringLiteral("Odynophagie")});
    EXPECT_EQ(diagnoses(), QStringList{QStringLiteral("99 Angine streptococcique")});
    // The analysis stays as long as one element is left in the formula.
    EXPECT_EQ(window().CB_R->count(), 1);

    window().SB_Supprimer_S->click();
    EXPECT_TRUE(window().session().SCList().isEmpty());
    EXPECT_TRUE(signFormulaText().isEmpty());
    EXPECT_EQ(signItems(), kAllSigns);
    EXPECT_FALSE(window().SB_OR_S->isEnabled());
    EXPECT_FALSE(window().SB_P_F->isEnabled());
    // An empty formula takes its analysis away.
    EXPECT_EQ(window().CB_R->count(), 0);

    // On an empty formula the button does nothing and shows no message.
    window().SB_Supprimer_S->click();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(MainWindowSearchTest, escapeInTheSignBoxClearsTheWholeAnalysis) {
    validate(QStringLiteral("fi"));
    // Filled by hand, so that Escape has a diagnosis to clear.
    window().JvEdit_dg->setText(QStringLiteral("Grippe"));
    window().CB_S->setFocus();
    // Leaves unfinished text in the box on top of the formula. "Retirer" would clear only that
    // text, while a single Escape takes both.
    typeSign(QStringLiteral("t"));

    press(Qt::Key_Escape);

    EXPECT_TRUE(window().session().SCList().isEmpty());
    EXPECT_TRUE(window().session().EC_List().isEmpty());
    EXPECT_TRUE(signFormulaText().isEmpty());
    EXPECT_TRUE(window().CB_S->currentText().isEmpty());
    EXPECT_TRUE(diagnoses().isEmpty());
    EXPECT_TRUE(window().JvEdit_dg->text().isEmpty());
    EXPECT_EQ(window().pb1->value(), 0);
    EXPECT_FALSE(window().SB_OR_S->isEnabled());
    // The cleared analysis stands first in the list as a new one without a name. Its stamp is a
    // constant here, so the test depends on the program running with a fixed clock.
    EXPECT_EQ(window().ComboBox4->itemText(0), QStringLiteral("Sans nom   [05/03/2025  09:04:07]"));
    EXPECT_EQ(window().ComboBox4->currentIndex(), 0);
    EXPECT_EQ(tabTitle(TForm1::SignsTab), QStringLiteral("Signes cliniques / Symptômes (5)"));
    EXPECT_EQ(signItems(), kAllSigns);
    EXPECT_TRUE(window().CB_S->hasFocus());
}

TEST_F(MainWindowSearchTest, parenthesesJoinTheFormulaFromTheButtonsAndFromTheEntryBox) {
    window().SB_P_O->click();
    EXPECT_EQ(window().session().SCList(), QStringList{QStringLiteral("(")});
    EXPECT_TRUE(window().CB_S->currentText().isEmpty());

    validate(QStringLiteral("co"));
    // No "and" is put between an opening parenthesis and the sign that follows it.
    EXPECT_EQ(window().session().SCList(), (QStringList{QStringLiteral("("), QStringLiteral("Courbatures")}));
    // Unbalanced: nothing is evoked until the parenthesis closes.
    EXPECT_TRUE(diagnoses().isEmpty());

    // A closing parenthesis joins the formula as soon as it is typed, with no Enter, and the
    // search runs at once on the balanced formula.
    typeSign(QStringLiteral(")"));
    EXPECT_EQ(window().session().SCList(), (QStringList{QStringLiteral("("), QStringLiteral("Courbatures"),
                                            QStringLiteral(")")}));
    // The text has no space inside the parentheses, though the list keeps each of them as an
    // element of its own.
    EXPECT_EQ(signFormulaText(), QStringLiteral("(Courbatures) "));
    EXPECT_EQ(diagnoses(), QStringList{QStringLiteral("99 Grippe")});
    EXPECT_TRUE(window().CB_S->currentText().isEmpty());
}

TEST_F(MainWindowSearchTest, aClosingParenthesisOnAnEmptyFormulaOnlyEmptiesTheBox) {
    typeSign(QStringLiteral(")"));
    EXPECT_TRUE(window().session().SCList().isEmpty());
    EXPECT_TRUE(window().CB_S->currentText().isEmpty());
    // Looks at the whole record, so neither a message nor a dialog may have appeared.
    EXPECT_TRUE(shell.dialogs.shown.empty());
}

TEST_F(MainWindowSearchTest, operatorButtonsPutTheOperatorBeforeTheTypedSign) {
    validate(QStringLiteral("fi"));
    typeSign(QStringLiteral("toux"));
    // With a sign typed, the button adds the operator and validates the sign in one move; no Enter
    // is needed.
    window().SB_NOT_S->click();
    EXPECT_EQ(window().session().SCList(), (QStringList{QStringLiteral("Fièvre"), QStringLiteral("not"),
                                            QStringLiteral("Toux sèche")}));
    // "Toux sèche" is listed without its mark: no pathology is excluded.
    EXPECT_EQ(diagnoses().size(), 3);

    // The box is empty this time, so the operator is added alone and waits for the next sign.
    window().SB_OR_S->click();
    EXPECT_EQ(window().session().SCList().last(), QStringLiteral("or"));
    validate(QStringLiteral("("));
    // "(" after "or" is refused at the next translation.
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Formulation non autorisée car risque d'erreur.")});
    // The refused parenthesis is not left in the list, which still ends on "or".
    EXPECT_EQ(window().session().SCList().last(), QStringLiteral("or"));
}

TEST_F(MainWindowSearchTest, theDiagnosisListAnswersClicksKeysAndFocus) {
    validate(QStringLiteral("fi"));
    TAdvancedListView* list = window().AListView1;

    // Taking the focus makes the first row current when none is, and the gauge then shows the
    // score of that row.
    list->setFocus();
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(window().pb1->maximum(), 100);
    EXPECT_EQ(window().pb1->value(), 99);

    // A click makes the row current, copies its name to JvEdit_dg and moves the gauge to its
    // score.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(1).center());
    EXPECT_EQ(window().JvEdit_dg->text(), QStringLiteral("Grippe"));
    EXPECT_EQ(window().pb1->value(), 82);

    window().CB_S->setFocus();
    // The gauge changes scale with the focus: a score out of 100 in the diagnosis list, 1 out of 3
    // here in the entry box.
    EXPECT_EQ(window().pb1->maximum(), 3);
    EXPECT_EQ(window().pb1->value(), 1);

    // Coming back to the list keeps the row chosen before, so Enter opens "Grippe" and not the
    // first line.
    list->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(window().Entree_Edition->currentIndex(), TForm1::PathologiesTab);
    EXPECT_EQ(window().Pathologies_doc->currentIndex(), TForm1::SignsDoc);
    EXPECT_EQ(window().ComboBox7->currentText(), QStringLiteral("Grippe"));
    EXPECT_TRUE(window().LB_Path_S->hasFocus());
}

TEST_F(MainWindowSearchTest, aColumnClickSortsAscendingThenDescendingWithItsArrow) {
    validate(QStringLiteral("fi"));
    SortMarkHeader& header = window().AListView1->sortHeader();

    // The names in ascending order happen to stand in the order of the scores, so here the arrow
    // is what shows that the sort took place. The second click reverses the rows visibly.
    clickHeader(1);
    EXPECT_EQ(diagnoses(),
              (QStringList{QStringLiteral("99 Angine streptococcique"), QStringLiteral("82 Grippe"),
                           QStringLiteral("11 Scarlatine")}));
    EXPECT_EQ(header.mark(1), SortMarkHeader::Mark::Ascending);

    clickHeader(1);
    EXPECT_EQ(diagnoses().first(), QStringLiteral("11 Scarlatine"));
    EXPECT_EQ(header.mark(1), SortMarkHeader::Mark::Descending);

    // A click on another column starts again in ascending order and takes the arrow away from the
    // previous column, so only one of the two shows a mark.
    clickHeader(0);
    EXPECT_EQ(diagnoses(),
              (QStringList{QStringLiteral("11 Scarlatine"), QStringLiteral("82 Grippe"),
                           QStringLiteral("99 Angine streptococcique")}));
    EXPECT_EQ(header.mark(0), SortMarkHeader::Mark::Ascending);
    EXPECT_EQ(header.mark(1), SortMarkHeader::Mark::None);
}

TEST_F(MainWindowSearchTest, theRetainedDiagnosisSurvivesOnlyASearchThatWasToldToKeepIt) {
    validate(QStringLiteral("fi"));
    window().session().retainDiagnosis(QStringLiteral("Grippe"));
    // Holds for one search only: the first search below uses it up, and the second drops the
    // diagnosis.
    window().session().keepDiagnosisOnce();

    window().session().runSearch(SearchMode::List);
    EXPECT_EQ(window().JvEdit_dg->text(), QStringLiteral("Grippe"));
    // Fatal on purpose: the next line dereferences this item.
    ASSERT_NE(window().AListView1->currentItem(), nullptr);
    EXPECT_EQ(window().AListView1->currentItem()->text(1), QStringLiteral("Grippe"));
    EXPECT_FALSE(window().session().keepDiagnosis());

    window().session().runSearch(SearchMode::List);
    EXPECT_TRUE(window().JvEdit_dg->text().isEmpty());
}

class LearnedSearchTest : public MainWindowSearchTest {
protected:
    QString learningFile() const {
        return QDir(shell.programFolder()).filePath(QStringLiteral("Apprentissage.syx"));
    }

    // The file is written in this hook because it runs before the program starts; written after
    // SetUp it would come too late to be loaded. The base version still has to run, as it writes
    // the signs and pathologies the scores rest on.
    void fillKnowledgeBase(KbConnection& connection) override {
        MainWindowSearchTest::fillKnowledgeBase(connection);
        QFile file(learningFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One judgement on three lines, as the session keeps it: diagnosis, sign, signed level.
        // The byte 0xE8 is "è" in Windows-1252, and the "v" after it ends the escape because it is
        // not a hex digit.
        file.write("Grippe\r\nFi\xe8vre\r\n+50\r\n");
    }
};

TEST_F(LearnedSearchTest, theLearningFileBesideTheProgramAdjustsScoresAndIsKeptAtExit) {
    // The same entry without the file gives 99 for "Angine streptococcique", 82 for "Grippe" and
    // 11 for "Scarlatine". The learned +50 puts "Grippe" first at 99 and lowers the other two to
    // 48 and 5.
    validate(QStringLiteral("fi"));
    EXPECT_EQ(diagnoses(),
              (QStringList{QStringLiteral("99 Grippe"), QStringLiteral("48 Angine streptococcique"),
                           QStringLiteral("5 Scarlatine")}));

    // The original file is removed first, so the one read below can only have been written when
    // the window closed.
    QFile::remove(learningFile());
    window().close();
    QFile file(learningFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, so the line ends, the encoding and the plus sign must come through
    // loading and saving unchanged.
    EXPECT_EQ(file.readAll(), QByteArray("Grippe\r\nFi\xe8vre\r\n+50\r\n"));
}

// Uses a shell of its own instead of the fixture, because the data must be deleted before the
// program starts and the fixture would already have started it.
TEST(MainWindowShow, endsSilentlyWhenTheFirstSearchOffersNoSign) {
    ShellFixture shell;
    execStatement(shell.kb.connection(), QStringLiteral("DELETE FROM Data"));
    // Closed so that the program opens the emptied base by itself.
    shell.kb.connection().close();
    ASSERT_TRUE(shell.start());

    shell.window().show();
    // The window closes itself after being shown, so the test waits for that instead of checking
    // at once.
    EXPECT_TRUE(waitUntil([&] { return !shell.window().isVisible(); }));
    // Leaves a late message time to appear before the record is counted.
    QTest::qWait(20);
    // Neither the sheet dialog nor the goodbye message: only the presentation was shown.
    EXPECT_EQ(shell.dialogs.shown.size(), 1u);
}

} // namespace
