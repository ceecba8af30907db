/*
 * Plays the question-by-question search for a diagnosis with scripted answers and checks what was
 * asked, in which order and with which formula. The fixture fills a small knowledge base, prepares
 * the session's search and lets the scripted windows read the current formula. A test sets a
 * starting formula or an exam result, loads the answers, then calls SB_Interrogatoire, which takes
 * them in order. Signs answered Yes, No or Ignore extend the formula, while a rejection leaves it
 * unchanged. The windows' log, the session's formula and the message boxes then show the outcome.
 */
#include "core/kb_query.h"
#include "core/messages.h"
#include "scripted_interrogation.h"
#include "session_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

using Formula = QStringList;

// Four fevers of the whole population. "Syndrome fébrile" leads on fever alone and has no
// other sign to ask; "Grippe" lists a sign of men and one of children.
void fillFeverKb(KbConnection& connection) {
    // DELETE comes first so that these four rows are the whole set of diagnoses. S holds one sign
    // per line, parted by CR LF, with an optional figure after the bar. The SC rows carry the
    // limits the tests rely on: 'h' keeps "Douleur testiculaire" from a woman, and '1' keeps
    // "Langue framboisée" from a patient of age band 2.
    const QStringList statements = {
        u"DELETE FROM Data"_s,
        u"INSERT INTO Data (P, F, S, E, I) VALUES "
        "('Syndrome fébrile', 50, 'Fièvre | 1', '0', 'hf123'), "
        "('Angine', 40, '*Odynophagie | 3' || char(13, 10) || 'Fièvre | 2', 'TDR : Positif', "
        "'hf123'), "
        "('Grippe', 30, 'Fièvre | 5' || char(13, 10) || 'Toux sèche | 2' || char(13, 10) || "
        "'Douleur testiculaire' || char(13, 10) || 'Courbatures' || char(13, 10) || "
        "'Langue framboisée', 'PCR grippe : Positive', 'hf123'), "
        "('Rhume', 20, 'Rhinorrhée | 2' || char(13, 10) || 'Fièvre', '0', 'hf123')"_s,
        u"INSERT INTO SC (S, X, A, Exp, Sup) VALUES "
        "('Fièvre', '', '', 'fievre', ''), ('Odynophagie', '', '', 'odynophagie', ''), "
        "('Toux sèche', '', '', 'toux seche', ''), ('Courbatures', '', '', 'courbatures', ''), "
        "('Douleur testiculaire', 'h', '', 'douleur testiculaire', ''), "
        "('Langue framboisée', '', '1', 'langue framboisee', ''), "
        "('Rhinorrhée', '', '', 'rhinorrhee', '')"_s,
        u"INSERT INTO EC (S, X, A, Exp, Sup) VALUES ('TDR : Positif', '', '', 'tdr', ''), "
        "('PCR grippe : Positive', '', '', 'pcr grippe', '')"_s,
    };
    for (const QString& statement : statements) {
        execStatement(connection, statement);
    }
}

// A case session on a knowledge base of the test's own, for a woman of 15 to 45.
class InterrogationTest : public ::testing::Test, protected SessionServices {
protected:
    // The fill function is a parameter so that a derived fixture can bring another knowledge base.
    // The session member already exists when this body runs, but the rows are in place before its
    // search lists are created and the first search is run.
    explicit InterrogationTest(void (*fill)(KbConnection&) = fillFeverKb) {
        fill(kb.connection());
        session.createSearchLists();
        session.enableSearch();
        session.setPatientContext({u"f"_s, u"2"_s});
        session.runSearch(SearchMode::Context);
        // Called by the scripted windows to note the formula as it stands at each question, which
        // is how a test can compare it step by step and not just at the end.
        windows.formula = [this] { return session.SCList(); };
    }

    // Validates signs one after another, as separate entries, where setFormula puts a whole
    // formula in place at once.
    void enter(const QStringList& signs) {
        for (const QString& sign : signs) {
            session.Valider_S(sign);
        }
    }

    QStringList diagnoses() const { return diagnosisNames(session); }

    ScriptedInterrogation windows;
    CaseSession session{services()};
};

// Fever alone keeps the four diagnoses. No to "Odynophagie" takes "Angine" out, and once
// "Courbatures" is answered "Grippe" has no sign left for this patient. Yes to "Rhinorrhée" leaves
// "Rhume" alone, which brings up the single-diagnosis window. Five answers and one such window
// make the six entries expected.
TEST_F(InterrogationTest, answersBuildTheFormulaHypothesisAfterHypothesisUntilOneRemains) {
    enter({u"Fièvre"_s});
    windows.answers = {SignAnswer::No, SignAnswer::Ignore, SignAnswer::Reject, SignAnswer::No,
                       SignAnswer::Yes};
    windows.singleDiagnosis = {SingleDiagnosisAnswer::Continue};

    session.SB_Interrogatoire(windows);

    // "Syndrome fébrile" has no sign left to ask and is passed over at every turn; a
    // rejected "Grippe" that follows it is asked again in its turn; the signs of men and of
    // children never come.
    const QStringList fever = {u"Fièvre"_s};
    // Each formula is the previous one plus an operator and a sign, so a step that lost or
    // reordered earlier answers would show.
    const QStringList noSoreThroat = fever + QStringList{u"not"_s, u"Odynophagie"_s};
    const QStringList coughIgnored = noSoreThroat + QStringList{u"ignore"_s, u"Toux sèche"_s};
    const QStringList noAches = coughIgnored + QStringList{u"not"_s, u"Courbatures"_s};
    const QStringList runnyNose = noAches + QStringList{u"and"_s, u"Rhinorrhée"_s};
    // Pairs the log line of a question with the formula before its answer. The "Grippe:
    // Courbatures" line stands twice with the same formula, because Reject adds nothing to it.
    const std::vector<std::pair<QString, QStringList>> expected = {
        {u"Angine: Odynophagie"_s, fever},        // No
        {u"Grippe: Toux sèche"_s, noSoreThroat},  // Ignore
        {u"Grippe: Courbatures"_s, coughIgnored}, // Reject
        {u"Grippe: Courbatures"_s, coughIgnored}, // No
        {u"Rhume: Rhinorrhée"_s, noAches},        // Yes
        {u"= Rhume"_s, runnyNose},                // Continue: nothing left to ask
    };
    // An ASSERT, because the loop below indexes both lists up to the expected size.
    ASSERT_EQ(windows.asked.size(), expected.size()) << windows.log().join(u" | ").toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(windows.log().at(i), expected[i].first) << i;
        EXPECT_EQ(windows.asked[i].formula, expected[i].second) << i;
    }
    EXPECT_EQ(session.SCList(), runnyNose);
    EXPECT_EQ(diagnoses(), QStringList{u"Rhume"_s});
    EXPECT_EQ(dialogs.messageTexts(), QStringList{Messages_Symptora().Msg_Interrogatoire_Termine});
    // A finished run puts the position back to its start and closes the sign list once.
    EXPECT_EQ(session.interrogationPosition(), 0);
    EXPECT_EQ(windows.signListClosed, 1);
}

// No is kept when the next question is stopped: "not Odynophagie" stays in the formula and
// "Angine" stays out of the diagnoses. Stopping shows no closing message.
TEST_F(InterrogationTest, stoppingKeepsTheAnswersAndTheLastSearch) {
    enter({u"Fièvre"_s});
    windows.answers = {SignAnswer::No, SignAnswer::Stop};

    session.SB_Interrogatoire(windows);

    EXPECT_EQ(windows.log(), (QStringList{u"Angine: Odynophagie"_s, u"Grippe: Toux sèche"_s}));
    EXPECT_EQ(session.SCList(), (Formula{u"Fièvre"_s, u"not"_s, u"Odynophagie"_s}));
    EXPECT_EQ(diagnoses(), (QStringList{u"Syndrome fébrile"_s, u"Grippe"_s, u"Rhume"_s}));
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(InterrogationTest, aNewStartForgetsTheRejectionsOfTheLastOne) {
    enter({u"Fièvre"_s});
    windows.answers = {SignAnswer::Reject, SignAnswer::Stop};

    session.SB_Interrogatoire(windows);
    // Stop does not clear the rejections, so they can still be read after the run. The next start
    // is what empties them.
    EXPECT_EQ(session.RejectedHypotheses(), QStringList{u"Angine"_s});

    // One Stop is enough here, since the new run ends at its first question. The log is not
    // cleared between the runs and so holds two lines from the first and one from the second.
    windows.answers = {SignAnswer::Stop};
    session.SB_Interrogatoire(windows);

    // The rejected hypothesis follows one without signs left: it is asked in its turn.
    EXPECT_EQ(windows.log(), (QStringList{u"Angine: Odynophagie"_s, u"Angine: Odynophagie"_s,
                                          u"Angine: Odynophagie"_s}));
    EXPECT_TRUE(session.RejectedHypotheses().isEmpty());
}

// Rejecting "Angine" would leave nothing to ask about, so a message tells that the hypotheses were
// withdrawn and the list of rejections is emptied. Saying No to "Fièvre" afterwards does not
// remove "Angine", although No to its starred sign "Odynophagie" does in the tests above. It
// therefore comes back a third time, with no sign left, and the run ends.
TEST_F(InterrogationTest, theSingleDiagnosisWindowComesBackAtEveryStepWhileOneRemains) {
    enter({u"Odynophagie"_s});
    // A rejection of the only diagnosis is undone, and it is asked about again.
    windows.answers = {SignAnswer::Reject, SignAnswer::No};
    windows.singleDiagnosis = {SingleDiagnosisAnswer::Continue, SingleDiagnosisAnswer::Continue,
                               SingleDiagnosisAnswer::Continue};

    session.SB_Interrogatoire(windows);

    EXPECT_EQ(windows.log(), (QStringList{u"= Angine"_s, u"Angine: Fièvre"_s, u"= Angine"_s,
                                          u"Angine: Fièvre"_s, u"= Angine"_s}));
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{Messages_Symptora().Msg_Hypotheses_Retirees,
                           Messages_Symptora().Msg_Interrogatoire_Termine}));
    EXPECT_TRUE(session.RejectedHypotheses().isEmpty());
    EXPECT_EQ(session.SCList(), (Formula{u"Odynophagie"_s, u"not"_s, u"Fièvre"_s}));
}

TEST_F(InterrogationTest, acceptingTheSingleDiagnosisOffersItsExams) {
    enter({u"Odynophagie"_s});

    // No comes before Yes because the check after the loop reads examsShown.front(), which needs
    // the round that opened the exams to be the last.
    for (const MessageButton answer : {MessageButton::No, MessageButton::Yes}) {
        dialogs.shown.clear();
        windows.examsShown.clear();
        dialogs.answers = {answer};

        // No single-diagnosis answer is scripted, and the window then ends the run without a
        // question on a sign.
        session.SB_Interrogatoire(windows); // "OK : Terminer" at once

        EXPECT_EQ(dialogs.messageTexts(), QStringList{Messages_Symptora().Msg_Voir_Examens});
        EXPECT_EQ(windows.examsShown.size(), answer == MessageButton::Yes ? 1u : 0u);
    }
    EXPECT_EQ(windows.examsShown.front(), ExamDropDown::ExamList);
    EXPECT_EQ(session.SCList(), Formula{u"Odynophagie"_s});
}

TEST_F(InterrogationTest, theLastOfSeveralHypothesesWithoutSignsLeftOffersTheExams) {
    // "Rhume" has fever and a runny nose, "Angine" has fever and a sore throat, so the two match
    // whether "and" or "or" binds first.
    session.setFormula({u"Fièvre"_s, u"and"_s, u"Rhinorrhée"_s, u"or"_s, u"Odynophagie"_s}, {});
    dialogs.answers = {MessageButton::Yes};

    session.SB_Interrogatoire(windows);
    ASSERT_EQ(diagnoses(), (QStringList{u"Angine"_s, u"Rhume"_s}));

    // Both have every sign in the formula: the clinical questioning is over.
    EXPECT_TRUE(windows.asked.empty());
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{Messages_Symptora().Msg_Interrogatoire_Clinique_Termine});
    // With several hypotheses left the exams open by name, where accepting a single diagnosis
    // opens the exam list.
    EXPECT_EQ(windows.examsShown, std::vector<ExamDropDown>{ExamDropDown::ExamNames});
    EXPECT_EQ(session.interrogationPosition(), 0);
}

TEST_F(InterrogationTest, aFormulaOfOneExamAndNoSignStartsTheMode) {
    // The two parts together name the EC entry 'PCR grippe : Positive', which "Grippe" alone
    // carries in its E column.
    session.chooseExamResult(u"PCR grippe"_s, u"Positive"_s);
    session.validateExamEntry();
    // Guards the point of the test: the exam must not have put a sign in the formula.
    ASSERT_TRUE(session.SCList().isEmpty());
    windows.singleDiagnosis = {SingleDiagnosisAnswer::Continue, SingleDiagnosisAnswer::Continue};
    windows.answers = {SignAnswer::Yes};

    session.SB_Interrogatoire(windows);

    // One sign answer is scripted for two questions. The second question finds none and ends the
    // run, so "Toux sèche" is asked but does not enter the formula.
    EXPECT_EQ(windows.log(), (QStringList{u"= Grippe"_s, u"Grippe: Fièvre"_s, u"= Grippe"_s,
                                          u"Grippe: Toux sèche"_s}));
    EXPECT_EQ(session.SCList(), Formula{u"Fièvre"_s});
}

// "Grippe" is found by its exam and stays alone while its signs are denied, so the run goes
// through the signs that fit the patient, in the order of the S column. A woman of band 2 gets
// three of the five, a man of band 1 gets five.
TEST_F(InterrogationTest, theSignsAskedFitThePatientsSexAndAgeBand) {
    struct Case {
        PatientContext patient;
        QStringList signs;
    };
    const Case cases[] = {
        {{u"f"_s, u"2"_s}, {u"Fièvre"_s, u"Toux sèche"_s, u"Courbatures"_s}},
        {{u"h"_s, u"1"_s},
         {u"Fièvre"_s, u"Toux sèche"_s, u"Douleur testiculaire"_s, u"Courbatures"_s,
          u"Langue framboisée"_s}},
    };
    for (const Case& c : cases) {
        // The session is shared by the cases. Without this the signs denied by the first patient
        // would count as already asked for the second.
        session.SB_Effacer_tout();
        session.setPatientContext(c.patient);
        session.chooseExamResult(u"PCR grippe"_s, u"Positive"_s);
        session.validateExamEntry();
        windows.asked.clear();
        // Ten is more than the five questions a case can need, so the script does not end a run
        // early.
        windows.singleDiagnosis.assign(10, SingleDiagnosisAnswer::Continue);
        windows.answers.assign(10, SignAnswer::No);

        session.SB_Interrogatoire(windows);

        QStringList signs;
        for (const auto& q : windows.asked) {
            // Single-diagnosis windows are in the same list but have no hypothesis, and are left
            // out to keep the signs.
            if (!q.hypothesis.isEmpty()) {
                signs.append(q.sign);
            }
        }
        EXPECT_EQ(signs, c.signs) << c.patient.sex.toStdString();
    }
}

// Three starts that cannot lead to a question: an empty formula, a parenthesis left open and a
// sign without a diagnosis. They differ in icon as well as text, so both are compared.
TEST_F(InterrogationTest, aStartThatFindsNothingToAskSaysWhy) {
    const MessageTable& messages = Messages_Symptora();
    struct Case {
        Formula signs;
        MessageRequest box;
    };
    const Case cases[] = {
        {{}, plainBox(messages.Msg_Aucune_Entree)},
        {{u"("_s, u"Fièvre"_s}, errorBox(messages.Msg_Erreur_Syntaxe)},
        // A sign of no pathology here.
        {{u"Hématurie"_s}, informationBox(messages.Msg_Aucun_Diagnostic)},
    };
    for (const Case& c : cases) {
        dialogs.shown.clear();
        session.setFormula(c.signs, {});

        session.SB_Interrogatoire(windows);

        ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.log().join(u" | ").toStdString();
        EXPECT_EQ(dialogs.shown[0].icon, c.box.icon);
        EXPECT_EQ(dialogs.shown[0].text, c.box.text);
    }
    // Checked once after the loop, since the list is not cleared between the cases and a question
    // in any of them would remain.
    EXPECT_TRUE(windows.asked.empty());
}

// One diagnosis with two hundred signs, found by its exam.
void fillLongKb(KbConnection& connection) {
    QStringList lines;
    QStringList vocabulary;
    for (int i = 1; i <= 200; ++i) {
        // Pads the number to three digits, so 7 gives "Signe 007". With a fixed width no name is
        // the beginning of another, as "Signe 1" would be of "Signe 10".
        const QString sign = u"Signe %1"_s.arg(i, 3, 10, QLatin1Char('0'));
        lines.append(sign + u" | 1"_s);
        vocabulary.append(u"('%1', '', '', '', '')"_s.arg(sign));
    }
    execStatement(connection, u"DELETE FROM Data"_s);
    // The 200 joined lines are bound as a parameter and not written into the statement.
    execStatement(connection,
                  u"INSERT INTO Data (P, F, S, E, I) VALUES ('Maladie longue', 10, :s, "
                  "'Examen : positif', 'hf123')"_s,
                  {{u":s"_s, lines.join(u"\r\n"_s)}});
    execStatement(connection,
                  u"INSERT INTO SC (S, X, A, Exp, Sup) VALUES "_s + vocabulary.join(u", "_s));
    execStatement(
        connection,
        u"INSERT INTO EC (S, X, A, Exp, Sup) VALUES ('Examen : positif', '', '', '', '')"_s);
}

class LongInterrogationTest : public InterrogationTest {
protected:
    // Passes its own fill function to the base constructor, which then prepares the session in the
    // same way as for the fevers.
    LongInterrogationTest() : InterrogationTest(fillLongKb) {}
};

TEST_F(LongInterrogationTest, twoHundredAnswersRunInALoopNotDeeperAndDeeper) {
    session.chooseExamResult(u"Examen"_s, u"positif"_s);
    session.validateExamEntry();
    // One window more than there are signs, because it also opens after the last answer, when
    // nothing is left to ask.
    windows.singleDiagnosis.assign(201, SingleDiagnosisAnswer::Continue);
    windows.answers.assign(200, SignAnswer::No);

    session.SB_Interrogatoire(windows);

    // 200 sign questions and 201 single-diagnosis windows. They alternate from a window at index
    // 0, so sign n stands at index 2n - 1 and "Signe 200" at 399.
    ASSERT_EQ(windows.asked.size(), 401u);
    EXPECT_EQ(windows.asked[399].sign, u"Signe 200"_s);
    // Each No adds two entries, "not" and the sign, hence 400. The last four, from index 396,
    // belong to signs 199 and 200.
    EXPECT_EQ(session.SCList().size(), 400);
    EXPECT_EQ(session.SCList().mid(396),
              (Formula{u"not"_s, u"Signe 199"_s, u"not"_s, u"Signe 200"_s}));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{Messages_Symptora().Msg_Interrogatoire_Termine});
    // Every question is asked from the same depth of the stack.
    const auto [low, high] =
        std::minmax_element(windows.asked.begin(), windows.asked.end(),
                            [](const auto& a, const auto& b) { return a.stack < b.stack; });
    // The bound is in bytes. If each answer nested one call deeper, the first and last sign
    // questions would be 199 calls apart, and 4096 bytes would leave about 20 for each call.
    EXPECT_LT(high->stack - low->stack, 4096u);
}

} // namespace
