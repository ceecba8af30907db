/*
 * Plays the clinical case quiz against a small base, with scripted random numbers, a fixed clock
 * and a view that records the results. Setting the length starts a series, nextCase() draws a
 * patient and then a pathology, answerEdited() and selectSuggestion() give the answer, and
 * SB_RClick() marks it and reveals the name. Marking the last case sends the result to the view.
 * confirmSeriesEnd() then stores it in the score history and starts a new series.
 */
#include "core/kb_query.h"
#include "presentation/clinical_case_quiz.h"
#include "presentation/quiz_view.h"
#include "testlib/quiz_kb.h"
#include "testlib/scripted_random.h"
#include "testlib/scripted_services.h"
#include "testlib/temp_kb.h"
#include "training/score_store.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// Keeps each result in order, so a test can check how often the end of a series was announced and
// with what figures.
class RecordingQuizView final : public QuizView {
public:
    std::vector<SeriesResult> shown;
    void showSeriesEnd(const SeriesResult& result) override { shown.push_back(result); }
};

class ClinicalCaseQuizTest : public testing::Test {
protected:
    // The base is filled before restart(), and the view is set before any case can be marked.
    ClinicalCaseQuizTest() {
        fillQuizKb(kb.connection());
        quiz.setView(&view);
        quiz.restart();
    }

    // Draws the case of patient (sex 0 "h" / 1 "f", band 0..2) and candidate.
    void draw(int sex, int band, int candidate) {
        // The three numbers are used in this order: sex, age band, then position among the
        // pathologies that occur in such a patient. For a patient without any, the third is not
        // asked for and the next number starts another patient.
        random.values = {sex, band, candidate};
        quiz.nextCase();
    }

    TempKb kb;
    ScriptedDialogs dialogs;
    ScriptedRandom random;
    FixedClock clock{QDateTime(QDate(2025, 3, 5), QTime(9, 4, 7))};
    RecordingQuizView view;
    // Constructed last, after the connection, dialogs, random source and clock it is given.
    ClinicalCaseQuiz quiz{kb.connection(), dialogs, random, clock};
};

// The names offered while the answer is empty, in the order of the suggestion list.
const QStringList kAllNames = {u"Cholécystite aiguë"_s, u"Cystite aiguë"_s, u"Infection urinaire"_s,
                               u"Bronchiolite"_s};

TEST_F(ClinicalCaseQuizTest, aCaseShowsThePatientAndThePathologyWithoutItsName) {
    EXPECT_EQ(quiz.progression(), u"0/10"_s);
    EXPECT_EQ(quiz.lengthText(), u"10"_s);
    EXPECT_EQ(quiz.suggestions(), kAllNames);

    // A woman (1) over 45 (2) and the second pathology possible for her (1), which is Cystite
    // aiguë.
    draw(1, 2, 1);
    EXPECT_EQ(quiz.progression(), u"1/10"_s);
    EXPECT_EQ(quiz.patientSentence(), u"Patiente de sexe Féminin avec l'âge supérieur à 45 ans"_s);
    EXPECT_EQ(quiz.currentPathology(), u"Cystite aiguë"_s);
    EXPECT_EQ(quiz.signs(), (QStringList{u"Brûlures mictionnelles"_s, u"Pollakiurie"_s}));
    EXPECT_EQ(quiz.associated(), QStringList{u"Grossesse"_s});
    EXPECT_EQ(quiz.associatedCaption(), u"Pathologie associée"_s);
    // The name stays hidden until the case is marked.
    EXPECT_TRUE(quiz.revealed().isEmpty());

    // The next case replaces everything, answer included.
    quiz.answerEdited(u"cyst"_s);
    draw(0, 2, 0);
    EXPECT_EQ(quiz.currentPathology(), u"Cholécystite aiguë"_s);
    EXPECT_EQ(quiz.associatedCaption(), u"Pathologies associées"_s);
    EXPECT_TRUE(quiz.exams().isEmpty());
    EXPECT_TRUE(quiz.answer().isEmpty());
    EXPECT_EQ(quiz.suggestions(), kAllNames);
}

TEST_F(ClinicalCaseQuizTest, theAnswerIsRightOnlyWhenTypedOrPickedExactly) {
    struct Case {
        QString typed;
        QString picked; // a suggestion picked after typing
        bool right;
    };
    const Case cases[] = {
        {u"Infection urinaire"_s, {}, true},
        {u"infection urinaire"_s, {}, false},
        {u"pyelo"_s, u"Infection urinaire"_s, true},
        {u"cystite"_s, u"Cystite aiguë"_s, false},
    };
    for (const Case& c : cases) {
        // A series of one case: each marking ends it and reports a result. Setting the length also
        // starts a new series, so the four answers do not influence each other.
        quiz.lengthEdited(u"1"_s);
        draw(0, 1, 0);
        ASSERT_EQ(quiz.currentPathology(), u"Infection urinaire"_s);
        quiz.answerEdited(c.typed);
        if (!c.picked.isEmpty()) {
            // Picking the line is enough for the answer to count, without takeSuggestion().
            // "pyelo" is not a name, yet it becomes right through the picked line.
            quiz.selectSuggestion(static_cast<int>(quiz.suggestions().indexOf(c.picked)));
            ASSERT_EQ(quiz.suggestionText(), c.picked);
        }
        view.shown.clear();
        quiz.SB_RClick();
        EXPECT_EQ(quiz.revealed(), u"Infection urinaire"_s);
        ASSERT_EQ(view.shown.size(), 1u);
        // The comparison is exact: "infection urinaire" fails on its small first letter.
        EXPECT_EQ(view.shown.front().correct, c.right ? 1 : 0) << c.typed.toStdString();
    }
}

TEST_F(ClinicalCaseQuizTest, aCaseIsMarkedOnceAndNothingBeforeTheFirst) {
    quiz.lengthEdited(u"2"_s);
    // No case has been drawn, so there is nothing to mark and the series does not move.
    quiz.SB_RClick();
    EXPECT_TRUE(view.shown.empty());
    EXPECT_EQ(quiz.series().correct(), 0);

    draw(0, 1, 0);
    quiz.answerEdited(u"Infection urinaire"_s);
    quiz.SB_RClick();
    // A second press on the same case must not count the right answer twice.
    quiz.SB_RClick();
    EXPECT_EQ(quiz.series().correct(), 1);
    // Moved on without marking: that case counts as wrong.
    draw(0, 1, 0);
    // This draw goes beyond the length of 2, and the progression stays at 2/2.
    draw(0, 1, 0);
    EXPECT_EQ(quiz.progression(), u"2/2"_s);
    quiz.SB_RClick();
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown.front().correct, 1);
    EXPECT_EQ(view.shown.front().total, 2);
    // One right out of two: 100 * 1 / 2 = 50.
    EXPECT_EQ(view.shown.front().score, 50);
}

TEST_F(ClinicalCaseQuizTest, theLengthBoxRestartsTheSeries) {
    quiz.lengthEdited(u"3"_s);
    draw(0, 1, 0);
    ASSERT_EQ(quiz.progression(), u"1/3"_s);

    // Emptied: "0", and no case can be drawn.
    quiz.lengthEdited(QString());
    EXPECT_EQ(quiz.lengthText(), u"0"_s);
    EXPECT_EQ(quiz.progression(), u"0/0"_s);
    EXPECT_TRUE(quiz.currentPathology().isEmpty());
    // Cleared so that the list stays empty if nextCase() really asks for no random number, which
    // would otherwise be hard to see.
    random.bounds.clear();
    quiz.nextCase();
    quiz.SB_RClick();
    EXPECT_TRUE(random.bounds.empty());
    EXPECT_TRUE(view.shown.empty());

    // Too large: said, and the length before stays.
    quiz.lengthEdited(u"4"_s);
    draw(0, 1, 0);
    // Far beyond 2147483647, the largest 32-bit int. The number is refused, not cut down.
    quiz.lengthEdited(u"99999999999"_s);
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{u"Nombre de cas trop grand : 99999999999.\r\n"
                          u"Le nombre de cas précédent (4) est conservé."_s});
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Error);
    EXPECT_EQ(quiz.lengthText(), u"4"_s);
    // The length of 4 is kept but the series is not: it was at 1/4 and starts again without a
    // case.
    EXPECT_EQ(quiz.progression(), u"0/4"_s);
    EXPECT_TRUE(quiz.currentPathology().isEmpty());

    quiz.restart();
    // Back to the default of 10, not to the length typed last.
    EXPECT_EQ(quiz.lengthText(), u"10"_s);
    EXPECT_EQ(quiz.progression(), u"0/10"_s);
}

TEST_F(ClinicalCaseQuizTest, aPatientWithoutPathologyIsDrawnAgain) {
    execStatement(kb.connection(), u"DELETE FROM Data WHERE P = 'Infection urinaire'"_s);
    // A man from 15 to 45 first: nothing occurs in him.
    random.values = {0, 1, 1, 1, 0};
    quiz.nextCase();
    EXPECT_EQ(quiz.patient().sex, u"f"_s);
    EXPECT_EQ(quiz.patient().band, u"2"_s);
    EXPECT_EQ(quiz.currentPathology(), u"Cystite aiguë"_s);
    // The patient who was thrown away does not count as a case.
    EXPECT_EQ(quiz.progression(), u"1/10"_s);

    // With no pathology left at all, drawing again could never succeed. The quiz has to say so and
    // stop.
    execStatement(kb.connection(), u"DELETE FROM Data"_s);
    quiz.nextCase();
    EXPECT_EQ(
        dialogs.messageTexts(),
        QStringList{
            u"La base de connaissances ne contient aucune pathologie pour un cas clinique."_s});
    // The failed draw takes the current case away but does not advance the series.
    EXPECT_EQ(quiz.progression(), u"1/10"_s);
    EXPECT_TRUE(quiz.currentPathology().isEmpty());
}

TEST_F(ClinicalCaseQuizTest, theAnswerBoxOffersTheNamesItEvokes) {
    std::vector<bool> dropDowns;
    QStringList answers;
    // The flag tells the window whether to open the list or just refresh it. Recording it in order
    // also catches a signal too many.
    QObject::connect(&quiz, &ClinicalCaseQuiz::suggestionsChanged,
                     [&](bool dropDown) { dropDowns.push_back(dropDown); });
    QObject::connect(&quiz, &ClinicalCaseQuiz::answerChanged,
                     [&](const QString& text) { answers.append(text); });
    // Typed: the list drops down under the answer.
    quiz.answerEdited(u"Cystite"_s);
    // Cholécystite aiguë is offered too, as the typed text also occurs inside that name.
    EXPECT_EQ(quiz.suggestions(), (QStringList{u"Cholécystite aiguë"_s, u"Cystite aiguë"_s}));
    EXPECT_EQ(dropDowns, std::vector<bool>{true});

    // Enter on a picked line: its name becomes the answer, and the list follows it unopened.
    quiz.takeSuggestion();
    EXPECT_TRUE(answers.isEmpty());
    quiz.selectSuggestion(1);
    quiz.takeSuggestion();
    EXPECT_EQ(quiz.answer(), u"Cystite aiguë"_s);
    EXPECT_EQ(answers, QStringList{u"Cystite aiguë"_s});
    // Taking a suggestion also clears the selection; -1 means that no line is picked.
    EXPECT_EQ(quiz.selectedSuggestion(), -1);
    EXPECT_EQ(dropDowns, (std::vector<bool>{true, false}));

    // An emptied answer brings all the names back without opening the list.
    quiz.answerEdited(QString());
    EXPECT_EQ(quiz.suggestions(), kAllNames);
    EXPECT_EQ(dropDowns, (std::vector<bool>{true, false, false}));
}

TEST_F(ClinicalCaseQuizTest, theEndOfASeriesIsKeptAndTheQuizStartsAgain) {
    quiz.lengthEdited(u"3"_s);
    draw(0, 1, 0);
    // The result is handed over ready made, as the view would do after showing it. Its 66 appears
    // in the history as "66,0 %".
    const SeriesResult result{2, 3, 66};
    ASSERT_TRUE(quiz.confirmSeriesEnd(result));
    EXPECT_EQ(quiz.scoreHistory(),
              (QList<ScoreRecord>{{u"05/03/2025          09:04:07"_s, 2, 3, u"66,0 %"_s}}));
    // A new series starts with the default length of 10, not with the 3 just played.
    EXPECT_EQ(quiz.progression(), u"0/10"_s);
    EXPECT_TRUE(quiz.currentPathology().isEmpty());

    // A record that cannot be written is said, and the series stays where it was.
    quiz.lengthEdited(u"3"_s);
    draw(0, 1, 0);
    // Without its table the score cannot be written, and confirmSeriesEnd() has to fail before it
    // restarts the quiz. Restarting first would lose the series along with its record.
    execStatement(kb.connection(), u"DROP TABLE Score"_s);
    EXPECT_FALSE(quiz.confirmSeriesEnd(result));
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Error);
    EXPECT_EQ(quiz.progression(), u"1/3"_s);
}

TEST_F(ClinicalCaseQuizTest, clearingTheHistoryAsksFirstWithNoAsTheDefault) {
    // Even an empty history asks.
    dialogs.answers = {MessageButton::No, MessageButton::No, MessageButton::Yes};
    EXPECT_FALSE(quiz.clearScoreHistory());
    // Stores one record between the two refusals, so the second No has something to preserve. It
    // asks no question of its own: three boxes are counted at the end.
    ASSERT_TRUE(quiz.confirmSeriesEnd({1, 2, 50}));
    EXPECT_FALSE(quiz.clearScoreHistory());
    EXPECT_EQ(quiz.scoreHistory().size(), 1);
    EXPECT_TRUE(quiz.clearScoreHistory());
    EXPECT_TRUE(quiz.scoreHistory().isEmpty());

    ASSERT_EQ(dialogs.shown.size(), 3u);
    for (const ScriptedDialogs::Shown& box : dialogs.shown) {
        EXPECT_EQ(box.title, u"Confirmer"_s);
        EXPECT_EQ(box.icon, MessageIcon::Question);
        EXPECT_EQ(box.text, u"Voulez-vous vraiment effacer l'historique ?"_s);
        EXPECT_EQ(box.buttons, MessageButton::Yes | MessageButton::No);
        // With No as the default button, pressing Enter without reading does not erase the
        // history.
        EXPECT_EQ(box.defaultButton, MessageButton::No);
    }
}

} // namespace
