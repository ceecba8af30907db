/*
 * Plays the clinical case quiz through its window as a user would: a case is drawn, an answer
 * typed or picked, then marked. Scripted numbers replace chance, and the quiz rows fill the
 * knowledge base, so each draw leads to a known patient and pathology. The last mark of a series
 * opens the end window and adds a record to the score store, after which the quiz resets itself.
 * The Scores tab is then tested with records of its own, from sorting to clearing.
 */
#include "core/kb_query.h"
#include "entry_fixture.h"
#include "presentation/clinical_case_quiz.h"
#include "testlib/quiz_kb.h"
#include "testlib/scripted_random.h"
#include "training/score_store.h"
#include "ui/advanced_list_view.h"
#include "ui/appearance_styles.h"
#include "ui/clinical_case_window.h"
#include "ui/main_window.h"
#include "ui/series_end_window.h"
#include "ui/sort_mark_header.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

QStringList listItems(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts.append(list->item(row)->text());
    }
    return texts;
}

class ClinicalCaseWindowTest : public EntryWindowTest {
protected:
    // Data is emptied first, so rows already in it cannot mix with the quiz rows and change the
    // candidates.
    void fillKnowledgeBase(KbConnection& connection) override {
        execStatement(connection, u"DELETE FROM Data"_s);
        fillQuizKb(connection);
    }

    void SetUp() override {
        EntryWindowTest::SetUp();
        // The window exists only after the base SetUp. It has to keep hold of this very object,
        // because nextCase changes the script later.
        window().setRandomSource(random);
    }

    TFTest& quiz() const { return *window().FTest; }

    // Shows the window as the menu opens it.
    void open() {
        quiz().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&quiz()));
    }

    void nextCase(std::deque<int> draws) {
        // The draws are sex, band and then the index in the list of candidates for that patient.
        // Assigning them drops whatever an earlier case left unused.
        random.values = std::move(draws);
        quiz().SB_NCC->click();
    }

    // Key by key, accented letters included.
    void typeAnswer(const QString& text) {
        quiz().Edit2->setFocus();
        for (const QChar c : text) {
            // The character travels as the text of an unknown key, so é needs no key code, and the
            // field changes letter by letter as it does under a user's hands.
            QTest::sendKeyEvent(QTest::Click, quiz().Edit2, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }

    void clickHeader(int column) {
        QHeaderView* header = quiz().ALV_Score->header();
        // Clicks five pixels inside the section, away from the border, where a press can start a
        // resize.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    }

    // Reads the column in the order displayed, so it reflects the last sort.
    QStringList scoreColumn(int column) const {
        QStringList texts;
        for (int row = 0; row < quiz().ALV_Score->topLevelItemCount(); ++row) {
            texts.append(quiz().ALV_Score->topLevelItem(row)->text(column));
        }
        return texts;
    }

    ScriptedRandom random;
};

TEST_F(ClinicalCaseWindowTest, casCliniquesOpensTheQuizOverTheMainWindow) {
    window().MI_CasCliniques->trigger();
    // The dialog is recorded by title, and the single entry shows that the menu opened one window
    // and no message.
    EXPECT_EQ(shell.dialogs.log(), QStringList{u"dialog: Cas cliniques"_s});
    EXPECT_EQ(quiz().parentWidget(), &window());
    EXPECT_EQ(quiz().size(), QSize(620, 666));
    EXPECT_EQ(quiz().pages->tabText(0), u"Cas cliniques"_s);
    EXPECT_EQ(quiz().pages->tabText(1), u"Scores"_s);
    EXPECT_EQ(quiz().Pathologies_cc->tabText(0), u"Signes cliniques / Symptômes"_s);
    EXPECT_EQ(quiz().Pathologies_cc->tabText(1), u"Examens complémentaires"_s);
    EXPECT_EQ(quiz().lengthBand->text(), u"Nombe de cas cliniques"_s);
    for (QPushButton* button : {quiz().SB_NCC, quiz().SB_CCA, quiz().SB_R}) {
        // A picture that fails to load leaves a null icon, and the name streamed here tells which
        // button has it.
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
    }
}

TEST_F(ClinicalCaseWindowTest, aSeriesOfThreeIsPlayedMarkedAndKept) {
    open();
    EXPECT_EQ(quiz().Edit4->text(), u"10"_s);
    EXPECT_EQ(quiz().Label_progression->text(), u"0/10"_s);
    // Selecting the text makes the typing replace "10" instead of adding to it. The "x" is
    // refused, and the total in the progress label follows at once.
    quiz().Edit4->selectAll();
    QTest::keyClicks(quiz().Edit4, u"3x"_s); // digits only
    EXPECT_EQ(quiz().Edit4->text(), u"3"_s);
    EXPECT_EQ(quiz().Label_progression->text(), u"0/3"_s);

    // A man from 15 to 45: the woman's sign of the pathology is not shown.
    nextCase({0, 1, 0});
    EXPECT_EQ(quiz().Label_progression->text(), u"1/3"_s);
    EXPECT_EQ(quiz().Edit3->text(), u"Patient de sexe Masculin avec l'âge entre 15 et 45 ans"_s);
    EXPECT_EQ(listItems(quiz().LB_Path_S),
              (QStringList{u"Brûlures mictionnelles"_s, u"Écoulement urétral"_s, u"Énurésie"_s,
                           u"Fièvre"_s}));
    // The solution stays hidden until the answer is marked; three lines further down it appears.
    EXPECT_TRUE(quiz().Edit1->text().isEmpty());
    typeAnswer(u"Infection urinaire"_s);
    quiz().SB_R->click();
    EXPECT_EQ(quiz().Edit1->text(), u"Infection urinaire"_s);

    // Typed in another letter case: wrong.
    nextCase({1, 2, 1});
    EXPECT_EQ(quiz().Label_progression->text(), u"2/3"_s);
    // The solution of the case before must be gone, or it would be on show during the new one.
    EXPECT_TRUE(quiz().Edit1->text().isEmpty());
    EXPECT_EQ(listItems(quiz().LB_ATCD), QStringList{u"Grossesse"_s});
    EXPECT_EQ(quiz().JvNavPanelHeader5->text(), u"Pathologie associée"_s);
    typeAnswer(u"cystite aiguë"_s);
    quiz().SB_R->click();

    // Picked from the list with the keys.
    nextCase({0, 2, 0});
    EXPECT_EQ(quiz().Label_progression->text(), u"3/3"_s);
    EXPECT_EQ(quiz().JvNavPanelHeader5->text(), u"Pathologies associées"_s);
    EXPECT_EQ(quiz().LB_Path_E->count(), 0);
    // The list of proposals ignores case and accents, as "chole" finds "Cholécystite aiguë",
    // whereas the marking does not forgive a small first letter.
    typeAnswer(u"chole"_s);
    EXPECT_EQ(quiz().CB_R->count(), 1);
    QTest::keyClick(quiz().Edit2, Qt::Key_Down);
    EXPECT_TRUE(quiz().CB_R->hasFocus());
    EXPECT_EQ(quiz().CB_R->currentIndex(), 0);
    // Up on the first proposal leaves the list and gives the focus back to the field, so the
    // keyboard alone is enough to go both ways.
    QTest::keyClick(quiz().CB_R, Qt::Key_Up);
    EXPECT_TRUE(quiz().Edit2->hasFocus());
    QTest::keyClick(quiz().Edit2, Qt::Key_Down);
    QTest::keyClick(quiz().CB_R, Qt::Key_Return);
    EXPECT_EQ(quiz().Edit2->text(), u"Cholécystite aiguë"_s);

    // The series is over: a fourth case is not drawn.
    nextCase({1, 0, 0});
    EXPECT_EQ(quiz().Label_progression->text(), u"3/3"_s);
    EXPECT_EQ(quiz().Edit2->text(), u"Cholécystite aiguë"_s);

    QStringList fields;
    bool okIsDefault = false;
    // Set before the click, since the end window appears during it. The handler closes that window
    // through its OK button.
    onWindow[u"Symptora"_s] = [&] {
        auto* end = quiz().findChild<TForm18*>();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->size(), QSize(246, 191));
        EXPECT_EQ(end->heading->text(), u"Série de cas cliniques términée"_s);
        EXPECT_EQ(end->groupBox->title(), u"Cas cliniques"_s);
        // The texts are copied out here because the window is closed before they are compared.
        fields = {end->Ed_j->text(), end->Ed_t->text(), end->Ed_s->text()};
        okIsDefault = end->OK->isDefault();
        end->OK->click();
    };
    quiz().SB_R->click();
    // The first and third answers are right and the second failed on its capital letter: 200 / 3,
    // cut to 66.
    EXPECT_EQ(fields, (QStringList{u"2"_s, u"3"_s, u"66,0 %"_s}));
    EXPECT_TRUE(okIsDefault);
    // A new store on the same connection reads what really reached the database. The exact moment
    // can be expected only because the fixture fixes the clock.
    EXPECT_EQ(ScoreStore(shell.kb.connection()).all(),
              (QList<ScoreRecord>{{u"05/03/2025          09:04:07"_s, 2, 3, u"66,0 %"_s}}));
    // The quiz starts again.
    EXPECT_EQ(quiz().Label_progression->text(), u"0/10"_s);
    // The length goes back to the default 10, not to the 3 chosen for the last series.
    EXPECT_EQ(quiz().Edit4->text(), u"10"_s);
    EXPECT_TRUE(quiz().Edit1->text().isEmpty());
    EXPECT_TRUE(quiz().Edit2->text().isEmpty());
    EXPECT_TRUE(quiz().Edit3->text().isEmpty());
}

TEST_F(ClinicalCaseWindowTest, theScoresSortByEachColumnAndAreClearedOnConfirmation) {
    ScoreStore store(shell.kb.connection());
    // The correct answers 9, 2 and 10 differ, so column 1 identifies the rows in the checks below.
    store.append({u"31/03/2025          18:30:00"_s, 9, 10, u"90,0 %"_s});
    store.append({u"01/04/2025          08:00:00"_s, 2, 10, u"20,0 %"_s});
    store.append({u"31/03/2025          09:15:00"_s, 10, 10, u"100,0 %"_s});
    open();
    quiz().pages->setCurrentIndex(TFTest::ScoresTab);
    EXPECT_EQ(scoreColumn(1), (QStringList{u"9"_s, u"2"_s, u"10"_s}));
    EXPECT_EQ(quiz().ALV_Score->cellColors(1, 0)->background, QColor(0x9595FF));
    EXPECT_EQ(quiz().ALV_Score->cellColors(1, 0)->text, QColor(Qt::black));
    // The rows in the window colour stay readable under a dark look.
    ASSERT_TRUE(shell.startup().styles().apply(u"Obsidian"_s));
    const CellPaint odd = *quiz().ALV_Score->cellColors(0, 0);
    EXPECT_EQ(odd.background, quiz().ALV_Score->palette().color(QPalette::Base));
    // Lightness runs from 0 to 255; a gap above 100 keeps the text apart from its background,
    // whichever of the two is darker.
    EXPECT_GT(std::abs(odd.text.lightness() - odd.background.lightness()), 100);

    SortMarkHeader& header = quiz().ALV_Score->sortHeader();
    clickHeader(3);
    // This column sorts as text, so "100,0 %" comes before "20,0 %".
    EXPECT_EQ(scoreColumn(3), (QStringList{u"100,0 %"_s, u"20,0 %"_s, u"90,0 %"_s}));
    EXPECT_EQ(header.mark(3), SortMarkHeader::Mark::Ascending);
    clickHeader(3);
    EXPECT_EQ(scoreColumn(3), (QStringList{u"90,0 %"_s, u"20,0 %"_s, u"100,0 %"_s}));
    EXPECT_EQ(header.mark(3), SortMarkHeader::Mark::Descending);
    clickHeader(1);
    // The correct answers sort as numbers; as text, "10" would come first.
    EXPECT_EQ(scoreColumn(1), (QStringList{u"2"_s, u"9"_s, u"10"_s}));
    EXPECT_EQ(header.mark(1), SortMarkHeader::Mark::Ascending);
    EXPECT_EQ(header.mark(3), SortMarkHeader::Mark::None);
    clickHeader(0);
    // Sorted by moment but read through column 1: the two rows of the earlier day come first, the
    // morning one with 10 and then the evening one with 9.
    EXPECT_EQ(scoreColumn(1), (QStringList{u"10"_s, u"9"_s, u"2"_s}));

    // Answers are used in order: the first click is refused and leaves the three rows, the second
    // is confirmed and empties the table and the store.
    shell.dialogs.answers = {MessageButton::No, MessageButton::Yes};
    quiz().SB_Effacer->click();
    EXPECT_EQ(quiz().ALV_Score->topLevelItemCount(), 3);
    quiz().SB_Effacer->click();
    EXPECT_EQ(quiz().ALV_Score->topLevelItemCount(), 0);
    EXPECT_TRUE(store.all().isEmpty());
    // The question was asked at both clicks, so the refusal is not remembered.
    EXPECT_EQ(messages(), QStringList(2, u"Voulez-vous vraiment effacer l'historique ?"_s));
}

} // namespace
