/*
 * Covers the formula as a flat list of entries, operators and parentheses, from reading a line of
 * the base to editing the list. Entries and operators are added by the validation and operator
 * commands, corrected by NormalizeSC and NormalizeEC, and taken off from the end by the removal
 * commands. Removals also refresh the results through a search callback, replaced here by
 * RecordingSearch, which notes the lists it receives. The commands change the list in place, so
 * the steps within a test build on one another and their order matters.
 */
#include "search/formula.h"
#include "search/formula_commands.h"
#include "search/formula_rules.h"
#include "search/kb_lines.h"

#include <gtest/gtest.h>
#include <optional>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

// Takes UTF-16 literals so that accented entries can be written without a suffix on each item.
QStringList L(std::initializer_list<const char16_t*> items) {
    QStringList list;
    for (const char16_t* item : items) {
        list.append(QString::fromUtf16(item));
    }
    return list;
}

TEST(KbLines, takeSignAndExamLinesApart) {
    struct Case {
        QString line;
        // Nothing when the text after the bar is not a number; a missing or blank weight counts as
        // 0.
        std::optional<int> weight;
        QString sign;
    };
    // The weight is read after the last bar and the name ends at the first: "Toux | 2 | 5" gives 5
    // and "Toux". The leading "*" and "+" belong to neither.
    const Case cases[] = {
        {u"*+Odynophagie | 3"_s, 3, u"Odynophagie"_s}, {u"Fièvre"_s, 0, u"Fièvre"_s},
        {u"Toux sèche | "_s, 0, u"Toux sèche"_s},      {u"Toux | 2 | 5"_s, 5, u"Toux"_s},
        {u"Toux | forte"_s, std::nullopt, u"Toux"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get_P(c.line), c.weight) << c.line.toStdString();
        EXPECT_EQ(GetSC(c.line), c.sign) << c.line.toStdString();
    }
    EXPECT_EQ(GetEC(u"*NFS : Hyperleucocytose | note"_s), u"NFS"_s);
    EXPECT_EQ(GetECResult(u"NFS : Hyperleucocytose"_s), u"Hyperleucocytose"_s);
    // GetSC removes the mark and the note but keeps the exam and its result together, whereas
    // GetEC stops at the colon.
    EXPECT_EQ(GetSC(u"*NFS : Hyperleucocytose | note"_s), u"NFS : Hyperleucocytose"_s);
}

TEST(Formula, entreeGivesTheStateOfTheFirstOccurrenceIgnoringCase) {
    // The state comes from the operator in front of the entry, so "not" before Dysurie does not
    // reach Myalgies, which has its own "ignore".
    const QStringList formula = L({u"Toux", u"and", u"(", u"Fièvre", u"or", u"Otalgie", u")",
                                   u"not", u"Dysurie", u"ignore", u"Myalgies"});
    EXPECT_EQ(Entree(formula, u"toux"_s), entry_state::Asserted);
    EXPECT_EQ(Entree(formula, u"Fièvre"_s), entry_state::Asserted) << "after (";
    EXPECT_EQ(Entree(formula, u"Otalgie"_s), entry_state::Asserted) << "after or";
    EXPECT_EQ(Entree(formula, u"DYSURIE"_s), entry_state::Negated);
    EXPECT_EQ(Entree(formula, u"Myalgies"_s), entry_state::Ignored);
    EXPECT_EQ(Entree(formula, u"Céphalée"_s), entry_state::Absent);
}

TEST(NormalizeSC, correctsOnePairPerRunInTheGivenOrder) {
    struct Case {
        QStringList before;
        QStringList after;
        // The expected return value: true only where "(" is taken away after "or" or "not".
        bool refused;
    };
    // A run stops after one correction. "A and or not B" loses its "and" and keeps "or not", a
    // pair that another run would reduce to "not", as the first case shows. A leading "and" is
    // left alone here.
    const Case cases[] = {
        {L({u"A", u"or", u"not", u"B"}), L({u"A", u"not", u"B"}), false},
        {L({u"A", u"and", u"not", u"B"}), L({u"A", u"not", u"B"}), false},
        {L({u"A", u"and", u"and"}), L({u"A", u"and"}), false},
        {L({u"A", u"("}), L({u"A"}), false},
        {L({u"A", u"and", u"(", u"B", u")"}), L({u"A", u"and", u"(", u"B", u")"}), false},
        {L({u"(", u"and", u"B"}), L({u"(", u"B"}), false},
        {L({u"(", u")"}), L({u"("}), false},
        {L({u"A", u"and", u")"}), L({u"A", u"and"}), false},
        {L({u"A", u"or", u"("}), L({u"A", u"or"}), true},
        {L({u"A", u"not", u"("}), L({u"A", u"not"}), true},
        {L({u"A", u"and", u"or", u"not", u"B"}), L({u"A", u"or", u"not", u"B"}), false},
        {L({u"and", u"A"}), L({u"and", u"A"}), false},
    };
    for (const Case& c : cases) {
        // NormalizeSC edits its argument, so the call must come before the comparison of the list.
        QStringList formula = c.before;
        EXPECT_EQ(NormalizeSC(formula), c.refused) << c.before.join(u' ').toStdString();
        EXPECT_EQ(formula, c.after) << c.before.join(u' ').toStdString();
    }
}

TEST(NormalizeEC, removesTheEarlierOfTwoAdjacentOperators) {
    QStringList exams = L({u"and", u"X", u"and", u"not", u"Y", u"not", u"and"});
    NormalizeEC(exams);
    // "and not" before Y becomes "not", while the "not and" at the end is still there after this
    // run.
    EXPECT_EQ(exams, L({u"and", u"X", u"not", u"Y", u"not", u"and"}));
    QStringList single = L({u"not"});
    NormalizeEC(single);
    EXPECT_EQ(single, L({u"not"}));
}

// The items a typed text is matched against; their spelling is what enters the formula.
const QStringList kItems = L({u"Fièvre", u"Toux", u"Otalgie"});

TEST(SignCommands, entriesTypedInTurnAreJoinedByAnImpliedAnd) {
    QStringList formula;
    EXPECT_EQ(Valider_S(formula, u"fièvre"_s, kItems), SignValidation::Added);
    EXPECT_EQ(Valider_S(formula, u"Toux"_s, kItems), SignValidation::Added);
    EXPECT_EQ(formula, L({u"Fièvre", u"and", u"Toux"})) << "the item's own capitals";

    EXPECT_EQ(Valider_S(formula, u"TOUX"_s, kItems), SignValidation::AlreadySelected);
    EXPECT_EQ(Valider_S(formula, u"mal au ventre"_s, kItems), SignValidation::Recognise);
    EXPECT_EQ(Valider_S(formula, QString(), kItems), SignValidation::Nothing);
    // The three refusals above must leave the formula untouched.
    EXPECT_EQ(formula, L({u"Fièvre", u"and", u"Toux"}));

    // ")" then an entry: an implied "and"; "(" after an entry: none.
    EXPECT_TRUE(AddSC(formula, u")"_s, kItems));
    EXPECT_TRUE(AddSC(formula, u"Otalgie"_s, kItems));
    EXPECT_TRUE(AddSC(formula, u"("_s, kItems));
    EXPECT_EQ(formula, L({u"Fièvre", u"and", u"Toux", u")", u"and", u"Otalgie", u"("}));
}

TEST(SignCommands, anOperatorButtonAddsTheOperatorThenTheTypedSign) {
    QStringList formula = L({u"Fièvre"});
    // "and" with an empty box: only the operator; a sign typed next gets no second "and".
    const OperatorOutcome alone = OperatorSC(formula, u"and"_s, QString(), false);
    // The empty box still gives a redraw, because the operator itself has to appear, but no
    // context search.
    EXPECT_TRUE(alone.appended && alone.redraw && !alone.contextSearch);
    EXPECT_EQ(Valider_S(formula, u"Toux"_s, kItems), SignValidation::Added);
    EXPECT_EQ(formula, L({u"Fièvre", u"and", u"Toux"}));

    // With text in the box and no item selected nothing is appended.
    EXPECT_FALSE(OperatorSC(formula, u"or"_s, u"Oto"_s, false).appended);
    // Unlike "and" above, "ignore" with an empty box asks for a context search.
    EXPECT_TRUE(OperatorSC(formula, u"ignore"_s, QString(), false).contextSearch);
    EXPECT_EQ(formula.last(), u"ignore"_s);
}

TEST(ExamCommands, validationAndNotBuildOneOperatorBeforeEachExam) {
    QStringList exams;
    Valider_EC(exams, u"X : 1"_s);
    // The first exam gets an "and" too, since the exams are appended after the signs in the
    // condition.
    EXPECT_EQ(exams, L({u"and", u"X : 1"}));
    OperatorEC(exams, u"not"_s);
    Valider_EC(exams, u"Y : 2"_s);
    // The "not" already stands before Y, so validation adds no "and".
    EXPECT_EQ(exams, L({u"and", u"X : 1", u"not", u"Y : 2"}));
    OperatorEC(exams, u"not"_s);
    OperatorEC(exams, u"not"_s);
    // The second "not" replaces the first instead of piling up.
    EXPECT_EQ(exams, L({u"and", u"X : 1", u"not", u"Y : 2", u"not"}));
}

// A stand-in for the search: records what it was asked and rejects any formula ending on an
// operator, as the database does.
struct RecordingSearch {
    QList<QPair<QStringList, QStringList>> calls;
    ContextSearch function() {
        // The callable keeps a pointer to this recorder, which must outlive it.
        return [this](const QStringList& signs, const QStringList& exams) {
            // Recorded before the verdict, so rejected attempts count in the calls as well.
            calls.append({signs, exams});
            const auto dangling = [](const QStringList& list) {
                return !list.isEmpty() && (list.last() == u"and"_s || list.last() == u"not"_s ||
                                           list.last() == u"or"_s);
            };
            // True means rejected, which makes the caller try a shorter beginning. An empty list
            // is accepted.
            return dangling(signs) || dangling(exams);
        };
    }
};

// Removing B leaves "A and", which the search rejects, so "A" is tried next and accepted. Only the
// search uses the shorter list: the formula keeps its "and", ready for another sign.
TEST(SignRemoval, removesTheLastElementThenRefreshesFromTheLongestAcceptedBeginning) {
    RecordingSearch search;
    QStringList formula = L({u"A", u"and", u"B"});
    const Removal removal = RemoveLastSign(formula, {}, QString(), search.function());
    EXPECT_EQ(formula, L({u"A", u"and"}));
    ASSERT_EQ(search.calls.size(), 2);
    EXPECT_EQ(search.calls[0].first, L({u"A", u"and"}));
    EXPECT_EQ(search.calls[1].first, L({u"A"}));
    EXPECT_TRUE(removal.formulaChanged);
    EXPECT_EQ(removal.search, SearchMode::List);
    EXPECT_FALSE(removal.formulaEmpty);
}

TEST(SignRemoval, typingGoesFirstAndAnIgnoredSignLeavesWithItsIgnore) {
    RecordingSearch search;
    QStringList formula = L({u"A", u"ignore", u"B"});
    // Text in the box absorbs the first removal: the formula keeps its three elements and no
    // search runs.
    EXPECT_TRUE(RemoveLastSign(formula, {}, u"To"_s, search.function()).typingCleared);
    EXPECT_EQ(formula.size(), 3);
    EXPECT_TRUE(search.calls.isEmpty());

    const Removal removal = RemoveLastSign(formula, {}, QString(), search.function());
    EXPECT_EQ(formula, L({u"A"}));
    EXPECT_TRUE(removal.ignoredSignRemoved);

    const Removal last = RemoveLastSign(formula, {}, QString(), search.function());
    EXPECT_TRUE(formula.isEmpty());
    EXPECT_TRUE(last.formulaEmpty);
    // With neither signs nor exams left there is no list to show, so the mode goes back to
    // Context.
    EXPECT_EQ(last.search, SearchMode::Context);
}

TEST(DeleteSC, fallsBackOnOneEmptyEntryWhenNoBeginningIsAccepted) {
    RecordingSearch search;
    DeleteSC(L({u"or", u"and"}), {}, search.function());
    // The calls are "or and", "or", then a list holding one empty text. That last one is not an
    // empty list: as a sign, an empty entry matches any pathology.
    ASSERT_EQ(search.calls.size(), 3);
    EXPECT_EQ(search.calls.last().first, QStringList{QString()});
}

TEST(ExamRemoval, removesAnExamWithItsOperator) {
    RecordingSearch search;
    QStringList exams = L({u"and", u"X", u"not", u"Y"});
    Removal removal = RemoveLastExam(exams, L({u"A"}), QString(), search.function());
    EXPECT_EQ(exams, L({u"and", u"X"}));
    // The sign A and the exam X remain, so the result is still a list.
    EXPECT_EQ(removal.search, SearchMode::List);

    // The last exam: its lone "and" goes with DeleteEC, which searches without exams.
    search.calls.clear();
    // Without signs, taking X away empties the whole formula.
    removal = RemoveLastExam(exams, {}, QString(), search.function());
    EXPECT_TRUE(exams.isEmpty());
    EXPECT_TRUE(removal.formulaEmpty);
    EXPECT_EQ(removal.search, SearchMode::Context);
    // One call is enough because a search without exams or signs is accepted at once; the clear
    // above keeps earlier calls out of this count.
    ASSERT_EQ(search.calls.size(), 1);
    EXPECT_TRUE(search.calls[0].second.isEmpty());

    EXPECT_TRUE(RemoveLastExam(exams, {}, u"NFS"_s, search.function()).typingCleared);
    // With no exam and no typed text there is nothing to remove, and the result must say so.
    EXPECT_FALSE(RemoveLastExam(exams, {}, QString(), search.function()).formulaChanged);
}

} // namespace
