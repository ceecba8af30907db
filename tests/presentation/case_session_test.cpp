/*
 * Drives a whole case session through the calls its window would make and checks the formula, the
 * diagnoses, the parallel analyses and the saved sheets. A typed sign goes to Valider_S(), which
 * enters it at once or hands candidates to the scripted view; a chosen candidate comes back
 * through Validation_RI(). Questions are answered from dialogs.answers, which has to be filled
 * before the call that asks. The tests read the outcome from the session, and from what the
 * scripted view and dialogs recorded.
 */
#include "core/kb_query.h"
#include "session_fixture.h"
#include "testlib/entry_kb.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// The date is constant, so the working sheet and a sheet saved in the test have the same label.
// The tests tell them apart by position.
const QString kWorkingLabel = u"Sans nom   [05/03/2025  09:04:07]"_s;

// A case session on the small entry knowledge base, started as the program starts it: search
// switched on, context search of the empty formula, a working sheet for "Sans nom".
class CaseSessionTest : public ::testing::Test, protected SessionServices {
protected:
    // The session member already exists when this body runs, so the base has to be filled before
    // the first call that searches it.
    CaseSessionTest() {
        fillEntryKb(kb.connection());
        startAsTheProgramDoes(session);
        session.startWorkingSheet(u"Sans nom"_s);
    }

    QStringList diagnoses() const { return diagnosisNames(session); }

    // services() comes from the base class, which is constructed before this member and destroyed
    // after it.
    CaseSession session{services()};
};

TEST_F(CaseSessionTest, anOfferedSignJoinsTheFormulaAndNarrowsTheDiagnoses) {
    // Typed without its capital; the formula takes the spelling of the vocabulary.
    session.Valider_S(u"odynophagie"_s);

    EXPECT_EQ(session.SCList(), QStringList{u"Odynophagie"_s});
    EXPECT_EQ(diagnoses(), QStringList{u"Angine streptococcique"_s});
    // The entry box offers what may still join the formula.
    EXPECT_EQ(session.signItems(), (QStringList{u"Fièvre"_s, u"Toux sèche"_s}));

    // Entering the same sign again gives a message and leaves the formula alone, instead of adding
    // "and Odynophagie".
    session.Valider_S(u"Odynophagie"_s);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{u"Vous avez déjà sélectionné cette entrée"_s});
    EXPECT_EQ(session.SCList(), QStringList{u"Odynophagie"_s});
}

TEST_F(CaseSessionTest, freeTextGoesToTheSuggestionsAndTheAcceptedOneIsValidated) {
    // Plays the user who accepts the first candidate. value(0) gives an empty string when there is
    // none, where at(0) would be an error.
    view.onSuggestion = [this] { session.Validation_RI(view.candidates.value(0)); };

    session.Valider_S(u"hyperthermie"_s);

    // The typed word is not an entry of the vocabulary, so it reaches the formula only by way of
    // the suggestion, under the name Fièvre.
    EXPECT_EQ(view.suggestionRuns, 1);
    EXPECT_EQ(view.candidates, QStringList{u"Fièvre"_s});
    EXPECT_EQ(session.SCList(), QStringList{u"Fièvre"_s});
}

TEST_F(CaseSessionTest, freeTextOfMoreThanThirtyWordsIsToldToBeShorterAndNotRecognised) {
    QString thirty = u"hyperthermie"_s;
    // One word and 29 times "de" make exactly 30, the most that is read. Adding "nuit" makes 31,
    // so the test covers both sides of the limit.
    for (int i = 0; i < 29; ++i) {
        thirty += u" de"_s;
    }
    view.onSuggestion = [this] { session.Validation_RI(view.candidates.value(0)); };

    session.Valider_S(thirty + u" nuit"_s);

    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{u"La saisie compte 31 mots : Symptora en lit 30 au plus pour "
                          u"reconnaître un signe. Décrivez-le plus brièvement."_s});
    // The phrase is refused before any candidates are looked for, so the view is never asked to
    // show them.
    EXPECT_EQ(view.suggestionRuns, 0);
    EXPECT_TRUE(session.SCList().isEmpty());

    session.Valider_S(thirty);
    EXPECT_EQ(view.suggestionRuns, 1);
    EXPECT_EQ(session.SCList(), QStringList{u"Fièvre"_s});
}

TEST_F(CaseSessionTest, aSuggestionOutsideTheEvokedSignsOpensAParallelAnalysisOfItsOwn) {
    session.Valider_S(u"Odynophagie"_s);
    dialogs.answers = {MessageButton::Yes}; // a parallel analysis

    // Called directly, as when the user picks a suggestion. Courbatures does not belong to the
    // evoked Angine streptococcique, hence the question.
    session.Validation_RI(u"Courbatures"_s);

    // The case had no analyses until now. The formula already entered becomes the first one and
    // the new sign starts the second, which is made current.
    EXPECT_EQ(session.analyses(), (QStringList{u"Analyse Parallèle [Odynophagie]"_s,
                                               u"Analyse Parallèle [Courbatures]"_s}));
    EXPECT_EQ(session.currentAnalysis(), 1);
    EXPECT_EQ(session.SCList(), QStringList{u"Courbatures"_s});
    EXPECT_TRUE(view.suggestionClosed);

    // Going back and forth shows that each analysis keeps a formula of its own.
    session.selectAnalysis(0);
    EXPECT_EQ(session.SCList(), QStringList{u"Odynophagie"_s});
    session.selectAnalysis(1);
    EXPECT_EQ(session.SCList(), QStringList{u"Courbatures"_s});
}

TEST_F(CaseSessionTest, aSignOfTheOtherSexWaitsForANewSheetAndIsEnteredByItsOk) {
    dialogs.answers = {MessageButton::Yes}; // another sheet

    // Nothing is entered yet. The sign is held while a new sheet, already set to the male sex,
    // waits for its OK.
    session.Validation_RI(u"Brûlures mictionnelles"_s);

    // The sheet is indexed just below, so the test must not go on without it.
    ASSERT_EQ(view.sheetsOpened.size(), 1u);
    EXPECT_FALSE(view.sheetsOpened[0].modal);
    EXPECT_EQ(view.sheetsOpened[0].fields.sex, u"h"_s);
    EXPECT_EQ(session.PendingSign(), u"Brûlures mictionnelles"_s);

    // Sends the prefilled fields back unchanged. Accepting them changes the patient first and then
    // enters the held sign, which is released so that it cannot be entered twice.
    EXPECT_TRUE(session.applyPatientChoice(view.sheetsOpened[0].fields));

    EXPECT_EQ(session.patient().sex, u"h"_s);
    EXPECT_EQ(session.headerCaptions().first, u"Masculin"_s);
    EXPECT_EQ(session.SCList(), QStringList{u"Brûlures mictionnelles"_s});
    EXPECT_TRUE(session.PendingSign().isEmpty());
}

TEST_F(CaseSessionTest, aFindingTypedAsAbsentEntersAfterNotWithoutAnyQuestion) {
    // The first candidate is accepted without a word about the negation. The session has to
    // remember from the typed phrase that the finding is absent.
    view.onSuggestion = [this] { session.Validation_RI(view.candidates.value(0)); };
    const struct {
        const char16_t* typed;
        QString sign;
    } cases[] = {
        {u"pas de fièvre", u"Fièvre"_s},
        {u"sans toux sèche", u"Toux sèche"_s},
        // Signs no evoked diagnosis has: no parallel analysis is offered to exclude them.
        {u"absence de vomissements", u"Vomissements"_s},
        {u"n'a pas de diarrhée", u"Diarrhée"_s},
        {u"ne tousse pas", u"Toux"_s},
    };
    for (const auto& c : cases) {
        // Each phrase starts from an emptied case holding Courbatures alone, so "not" has an entry
        // to follow and the phrases do not add up.
        session.SB_Effacer_tout();
        session.Valider_S(u"Courbatures"_s);

        session.Valider_S(QString::fromUtf16(c.typed));

        // The view is also told that the phrase was a negation, so it can present the candidates
        // accordingly.
        EXPECT_TRUE(view.candidatesTypedAsAbsent) << c.sign.toStdString();
        EXPECT_EQ(session.SCList(), (QStringList{u"Courbatures"_s, u"not"_s, c.sign}));
        EXPECT_TRUE(session.analyses().isEmpty());
    }
    // Checked once after the loop: the messages are not cleared between phrases, so a question
    // asked for any of the five would show here.
    EXPECT_TRUE(dialogs.messageTexts().isEmpty());

    // A negation inside a qualifier describes a present finding.
    view.onSuggestion = [this] { session.Validation_RI(u"Toux sèche"_s); };
    session.SB_Effacer_tout();
    session.Valider_S(u"toux non productive"_s);
    EXPECT_FALSE(view.candidatesTypedAsAbsent);
    EXPECT_EQ(session.SCList(), QStringList{u"Toux sèche"_s});
}

TEST_F(CaseSessionTest, aHeldSignIsDroppedOnceUsedOrDeclinedAndNeverReachesAnotherSheet) {
    QStringList entryTexts;
    // Records every text the session puts into the entry box. An empty record means that what the
    // user typed was left alone.
    QObject::connect(&session, &CaseSession::signEntrySet,
                     [&](const QString& text) { entryTexts.append(text); });

    // Declined: the phrase typed stays in the entry box and nothing is held.
    session.Valider_S(u"Odynophagie"_s);
    // Entering Odynophagie may itself have written to the box, and only the refusals matter here.
    entryTexts.clear();
    // The first No refuses another sheet for the sign of the other sex, the second one a parallel
    // analysis.
    dialogs.answers = {MessageButton::No};
    session.Validation_RI(u"Brûlures mictionnelles"_s);
    EXPECT_TRUE(session.PendingSign().isEmpty());
    dialogs.answers = {MessageButton::No};
    session.Validation_RI(u"Courbatures"_s);
    EXPECT_TRUE(entryTexts.isEmpty());

    // Used: the sign went into a parallel analysis of its own.
    dialogs.answers = {MessageButton::Yes};
    session.Validation_RI(u"Courbatures"_s);
    ASSERT_EQ(session.SCList(), QStringList{u"Courbatures"_s});
    EXPECT_TRUE(session.PendingSign().isEmpty());

    // A new sheet from the patient header starts empty.
    session.openPatientSheet();
    ASSERT_FALSE(view.sheetsOpened.empty());
    session.applyPatientChoice({u"Paul"_s, u"h"_s, u"2"_s});
    EXPECT_TRUE(session.SCList().isEmpty());
}

TEST_F(CaseSessionTest, aSavedSheetReopensWithItsFormulaAndRetainedDiagnosis) {
    session.Valider_S(u"Fièvre"_s);
    session.retainDiagnosis(u"Grippe"_s);

    // Saving adds a sheet and makes it current. It does not overwrite the working sheet, which is
    // still empty at position 0.
    session.enregistrerFiche();

    EXPECT_EQ(session.sheetLabels(), (QStringList{kWorkingLabel, kWorkingLabel}));
    EXPECT_EQ(session.currentSheet(), 1);
    EXPECT_EQ(session.SCList(), QStringList{u"Fièvre"_s});
    EXPECT_EQ(session.retainedDiagnosis(), u"Grippe"_s);

    // Leaving for the other sheet and coming back makes the session restore the formula and the
    // diagnosis instead of just keeping them on screen.
    session.selectSheet(0);
    EXPECT_TRUE(session.SCList().isEmpty());
    EXPECT_TRUE(session.retainedDiagnosis().isEmpty());

    session.selectSheet(1);
    EXPECT_EQ(session.SCList(), QStringList{u"Fièvre"_s});
    EXPECT_EQ(session.retainedDiagnosis(), u"Grippe"_s);
}

TEST_F(CaseSessionTest, removingOneOfTwoAnalysesLeavesTheOtherAsTheWholeCase) {
    session.Valider_S(u"Odynophagie"_s);
    dialogs.answers = {MessageButton::Yes};
    session.Validation_RI(u"Courbatures"_s);
    ASSERT_EQ(session.analyses().size(), 2);

    // Removes the current analysis, here the one just opened for Courbatures. With a single one
    // left the list of analyses is emptied, and its formula becomes the case itself.
    session.SpeedButton7Click();

    EXPECT_TRUE(session.analyses().isEmpty());
    EXPECT_EQ(session.SCList(), QStringList{u"Odynophagie"_s});
}

TEST_F(CaseSessionTest, removingAnAnalysisOfASavedSheetKeepsTheOtherInTheSheet) {
    session.Valider_S(u"Odynophagie"_s);
    dialogs.answers = {MessageButton::Yes};
    session.Validation_RI(u"Courbatures"_s);
    session.enregistrerFiche();
    // Saving has kept the second analysis current, and that is the one the next call removes.
    // These two checks guard that precondition.
    ASSERT_EQ(session.currentAnalysis(), 1);
    ASSERT_EQ(session.SCList(), QStringList{u"Courbatures"_s});

    session.SpeedButton7Click();

    EXPECT_TRUE(session.analyses().isEmpty());
    EXPECT_EQ(session.SCList(), QStringList{u"Odynophagie"_s});
    // Changing sheets and coming back shows that the removal was stored with the sheet. A change
    // made on screen alone would bring Courbatures back.
    session.selectSheet(0);
    session.selectSheet(1);
    EXPECT_EQ(session.SCList(), QStringList{u"Odynophagie"_s});
}

TEST_F(CaseSessionTest, aDatabaseFailureIsShownOnceAndLeavesTheListEmpty) {
    // Dropping the table makes the next read of the sheets fail in the engine itself.
    execStatement(kb.connection(), u"DROP TABLE Fiche"_s);
    dialogs.shown.clear();

    session.Lister_Fiche();

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, u"Erreur"_s);
    // The list held the working sheet before. It is emptied, so no row is offered that could not
    // be read.
    EXPECT_TRUE(session.sheetLabels().isEmpty());
}

TEST_F(CaseSessionTest, onAWriteProtectedFileTheSearchWorksAndSavingSaysWhyItCannot) {
    // What the engine answers for a file it may only read.
    execStatement(kb.connection(), u"PRAGMA query_only = 1"_s);
    dialogs.shown.clear();

    session.Valider_S(u"odynophagie"_s);
    EXPECT_EQ(diagnoses(), QStringList{u"Angine streptococcique"_s});
    session.enregistrerFiche();

    // One message for the whole save, even if it involves several writes.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains(
        u"est en lecture seule : les fiches et les analyses ne peuvent pas être enregistrées"_s))
        << dialogs.shown[0].text.toStdString();
    // The sheet that could not be written is not added to the list.
    EXPECT_EQ(session.sheetLabels(), QStringList{kWorkingLabel});

    // Announced once is enough: closing repeats nothing.
    session.Close_Terminate();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

} // namespace
