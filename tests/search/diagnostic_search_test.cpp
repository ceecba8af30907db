/*
 * Runs diagnosis searches on small made-up knowledge bases and checks the ranking, the
 * percentages, the suggestions and the titles. A formula of signs and exams goes through
 * FormuleReq, which yields the condition, and then through Requette, which filters the pathologies
 * and scores them. Scores start from the prevalence and add the weights of matching signs; the
 * probability order also multiplies by shares of text length. Arithmetic is in whole numbers, so
 * expected values are truncated, and a computation that can't be done fails the whole search.
 */
#include "search/data_rows.h"
#include "search/diagnostic_search.h"
#include "search/formula_commands.h"
#include "search/formula_query.h"
#include "search/formula_rules.h"
#include "search/learning_list.h"
#include "search_fixture.h"
#include "testlib/same_search_result.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

struct Shown {
    QString percentage;
    QString name;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this function through the namespace of Shown and uses it to print rows when a
// comparison fails.
void PrintTo(const Shown& row, std::ostream* os) {
    *os << row.percentage.toStdString() << " " << row.name.toStdString();
}

QList<Shown> shown(const SearchResult& result) {
    QList<Shown> rows;
    for (const DiagnosisRow& row : result.rows) {
        rows.append({row.percentage, row.name});
    }
    return rows;
}

// Every search of these tests runs twice, on the rows read at the search and on the table
// read once as the program keeps it, and both must give the same result.
SearchResult search(SearchKb& kb, QStringList signs, const QStringList& exams,
                    SearchMode mode = SearchMode::List,
                    SortCriterion sort = SortCriterion::Prevalence,
                    const LearningList* learning = nullptr, const PatientContext& patient = {}) {
    // signs was taken by value, so whatever FormuleReq does to the list stays in this call, and
    // Requette gets the list as FormuleReq left it.
    const Condition condition = FormuleReq(signs, exams, patient);
    const SearchResult cold =
        Requette(kb.query(), condition, {mode, sort, signs, exams, patient, learning});
    // A new, empty table for each call, so that rows read before setPathologies can't reach a
    // later search.
    DataRows table;
    const SearchResult cached =
        Requette(kb.query(), condition, {mode, sort, signs, exams, patient, learning, &table});
    expectSameResult(cached, cold);
    return cold;
}

// The best score is shown as 99 and the others in proportion to it: Rhume gets 4 x 99 / 10 = 39.6,
// cut to 39. The title counts the rows, with a singular for one and its own wording for none.
TEST(Requette, theBestDiagnosisShows99AndTheOthersTheirTruncatedShare) {
    SearchKb kb({{u"Grippe"_s, 10, {u"Fièvre"_s}, {}}, {u"Rhume"_s, 4, {u"Toux"_s}, {}}});
    const SearchResult result = search(kb, {}, {});
    ASSERT_FALSE(result.failed) << result.error.toStdString();
    EXPECT_EQ(shown(result), (QList<Shown>{{u"99"_s, u"Grippe"_s}, {u"39"_s, u"Rhume"_s}}));
    EXPECT_EQ(result.diagnosisTitle, u"2   Diagnostics évoqués"_s);

    const SearchResult one = search(kb, {u"Toux"_s}, {});
    EXPECT_EQ(shown(one), (QList<Shown>{{u"99"_s, u"Rhume"_s}}));
    EXPECT_EQ(one.diagnosisTitle, u"1   Diagnostic évoqué"_s);

    // Finding nothing is a valid result, not a failure.
    const SearchResult none = search(kb, {u"Otalgie"_s}, {});
    EXPECT_FALSE(none.failed);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.diagnosisTitle, u"Pas de diagnostic !"_s);
}

// By prevalence alone Angine (32) would lead Grippe (30); the weight and the learned +4 on Fièvre
// reverse that. Counting Toux, the negated Odynophagie or the learned -5 would change the scores.
TEST(Requette, prevalenceScoresAddTheWeightsAndLearningOfAssertedSignsOnly) {
    SearchKb kb({
        {u"Grippe"_s, 30, {u"Fièvre | 3"_s, u"*Myalgies | 2"_s, u"Toux | 7"_s}, {}},
        {u"Angine"_s, 32, {u"Fièvre | 2"_s, u"Toux | 5"_s, u"Odynophagie | 1"_s}, {}},
    });
    LearningList learning;
    learning.appendRecord(u"Grippe"_s, u"Fièvre"_s, u"+4"_s);
    learning.appendRecord(u"Grippe"_s, u"Toux"_s, u"+5"_s);     // Toux is ignored below
    learning.appendRecord(u"Angine"_s, u"Myalgies"_s, u"-5"_s); // not a sign of Angine

    // Grippe: 30 + 3 + 4; Angine: 32 + 2. Toux is ignored, Odynophagie negated.
    const SearchResult result =
        search(kb, {u"Fièvre"_s, u"ignore"_s, u"Toux"_s, u"not"_s, u"Odynophagie"_s}, {},
               SearchMode::List, SortCriterion::Prevalence, &learning);
    ASSERT_FALSE(result.failed) << result.error.toStdString();
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0].name, u"Grippe"_s);
    EXPECT_EQ(result.rows[0].score, 37);
    EXPECT_EQ(result.rows[1].score, 34);
    // 3366 / 37 is 90.97, truncated to 90.
    EXPECT_EQ(result.rows[1].percentage, u"90"_s); // 34 x 99 / 37
}

TEST(Requette, probabilityMultipliesByTheSharesOfTheFormulaInThePathologysTexts) {
    // Sign lines "Fièvre | 3" and "Toux": 10 + 2 + 4 + 2 = 18 characters with line ends;
    // "Fièvre" is 6 of them: 600 / 18 = 33. Exam line "NFS : Normale": 13 + 2 = 15;
    // the entry is 13 of them: 1300 / 15 = 86.
    SearchKb kb({{u"Grippe"_s, 10, {u"Fièvre | 3"_s, u"Toux"_s}, {u"NFS : Normale"_s}}});
    struct Case {
        QStringList signs;
        QStringList exams;
        qint64 score;
    };
    // The weight 3 is added after the sign share and before the exam share: 10 x 33 + 3 = 333,
    // then 333 x 86 = 28638. With exams alone no weight comes in, so the score is 860. In the last
    // case Toux adds 4 of 18 characters, 22, which gives 10 x 55 + 3 = 553.
    const Case cases[] = {
        {{u"Fièvre"_s}, {}, 10 * 33 + 3},
        {{}, {u"and"_s, u"NFS : Normale"_s}, 10 * 86},
        {{u"Fièvre"_s}, {u"and"_s, u"NFS : Normale"_s}, (10 * 33 + 3) * 86},
        // The negated sign counts in the share but adds no weight; the filter keeps Grippe
        // because Toux is not marked.
        {{u"Fièvre"_s, u"not"_s, u"Toux"_s}, {}, 10 * (33 + 400 / 18) + 3},
    };
    for (const Case& c : cases) {
        const SearchResult result =
            search(kb, c.signs, c.exams, SearchMode::List, SortCriterion::Probability);
        ASSERT_EQ(result.rows.size(), 1u) << c.signs.join(u' ').toStdString();
        EXPECT_EQ(result.rows[0].score, c.score) << c.signs.join(u' ').toStdString();
        EXPECT_EQ(result.rows[0].percentage, u"99"_s);
    }
}

// All three matches score 10: A and B by prevalence, C as 8 + 2. The higher prevalence puts A and
// B ahead although C is stored first, and D is left out because it lacks Toux.
TEST(Requette, equalScoresKeepThePrevalenceOrder) {
    SearchKb kb({
        {u"C"_s, 8, {u"Toux | 2"_s}, {}},
        {u"A"_s, 10, {u"Toux"_s}, {}},
        {u"B"_s, 10, {u"Toux"_s}, {}},
        {u"D"_s, 12, {u"Fièvre"_s}, {}},
    });
    const SearchResult result = search(kb, {u"Toux"_s}, {});
    QStringList names;
    for (const DiagnosisRow& row : result.rows) {
        names.append(row.name);
    }
    EXPECT_EQ(names, (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

TEST(Requette, aComputationThatCannotBeDoneFailsTheSearch) {
    struct Case {
        const char* what;
        QList<PathologyRow> rows;
        QStringList signs;
        SortCriterion sort = SortCriterion::Prevalence;
    };
    // Fits in 64 bits, whose signed limit is about 9.2 x 10^18, but not once multiplied by 99 for
    // a percentage or by 66 for the share of "Toux" (400 / 6).
    const qint64 huge = Q_INT64_C(4000000000000000000);
    // Two cases end in a division by zero: a pathology without sign lines has a text length of 0,
    // and a best score of 0 would divide the percentage of the second row.
    const Case cases[] = {
        {"a prevalence that is not a whole number", {{u"A"_s, u"dix"_s, {u"Toux"_s}, {}}}, {}},
        {"a missing prevalence", {{u"A"_s, QVariant(), {u"Toux"_s}, {}}}, {}},
        {"a weight that is not a whole number", {{u"A"_s, 1, {u"Toux | x"_s}, {}}}, {u"Toux"_s}},
        {"a pathology without sign lines while the formula holds an entry",
         {{u"A"_s, 1, {}, {}}},
         {u"not"_s, u"Toux"_s}},
        {"a best score of 0 with two rows", {{u"A"_s, 0, {}, {}}, {u"B"_s, 0, {}, {}}}, {}},
        {"a score beyond 64 bits",
         {{u"A"_s, huge, {u"Toux"_s}, {}}},
         {u"Toux"_s},
         SortCriterion::Probability},
        {"a percentage beyond 64 bits", {{u"A"_s, huge, {}, {}}, {u"B"_s, huge, {}, {}}}, {}},
    };
    SearchKb kb({});
    for (const Case& c : cases) {
        kb.setPathologies(c.rows);
        const SearchResult result = search(kb, c.signs, {}, SearchMode::List, c.sort);
        EXPECT_TRUE(result.failed) << c.what;
        EXPECT_TRUE(result.rows.empty()) << c.what;
        // The title without a number sets a failed search apart from one that found nothing, which
        // says "Pas de diagnostic !".
        EXPECT_EQ(result.diagnosisTitle, u"Diagnostics évoqués"_s) << c.what;
        EXPECT_TRUE(result.signTabTitle.isEmpty()) << c.what;
    }

    // The first row gets its 99 directly, so a score of 0 matters only when a second row has to be
    // compared with it.
    kb.setPathologies({{u"A"_s, 0, {}, {}}});
    EXPECT_EQ(shown(search(kb, {}, {})), (QList<Shown>{{u"99"_s, u"A"_s}}))
        << "a lone row of score 0 needs no division";
}

// A formula that ends in "and" is incomplete, so its statement is rejected. The lists stay empty
// even though the knowledge base holds a sign and an exam.
TEST(Requette, aRejectedStatementLeavesEmptyContextLists) {
    SearchKb kb({{u"A"_s, 1, {u"Toux"_s}, {u"NFS : Normale"_s}}});
    const SearchResult result = search(kb, {u"Toux"_s, u"and"_s}, {});
    EXPECT_TRUE(result.failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(result.contextSigns.isEmpty());
    EXPECT_TRUE(result.contextExamResults.isEmpty());
}

TEST(Requette, contextListsOfferWhatIsNotEnteredSortedOnceWithoutTheNoExamLine) {
    SearchKb kb(
        {
            {u"Grippe"_s,
             30,
             {u"Fièvre | 3"_s, u"toux"_s, u"Myalgies"_s, u"Dysurie"_s},
             {u"NFS : Normale"_s, u"*CRP : Élevée"_s}},
            {u"Otite"_s, 20, {u"Otalgie"_s, u"Fièvre"_s, u"Toux"_s, u"Écoulement"_s}, {u"0"_s}},
        },
        {{u"Dysurie"_s, u"h"_s, QVariant()}});
    // Both modes must offer the same suggestions. Only List fills the rows and adds " *" to the
    // tab titles.
    for (const SearchMode mode : {SearchMode::List, SearchMode::Context}) {
        const SearchResult result = search(kb, {u"Fièvre"_s}, {u"not"_s, u"NFS : Normale"_s}, mode);
        ASSERT_FALSE(result.failed) << result.error.toStdString();
        // Case is ignored when dropping repeats, and the spelling "toux" of Grippe is kept over
        // "Toux" of Otite. Sorting puts "Écoulement" with the letter E, not after Z as raw
        // character codes would.
        EXPECT_EQ(result.contextSigns,
                  (QStringList{u"Écoulement"_s, u"Myalgies"_s, u"Otalgie"_s, u"toux"_s}))
            << "entered, other-sex and repeated signs are not offered";
        // The "0" line still appears among the results but not among the exam names, so the tab
        // counts 1. The leading "*" of CRP is stripped.
        EXPECT_EQ(result.contextExamResults, (QStringList{u"0"_s, u"CRP : Élevée"_s}));
        EXPECT_EQ(result.contextExams, (QStringList{u"CRP"_s}));
        const bool list = mode == SearchMode::List;
        EXPECT_EQ(result.rows.size(), list ? 2u : 0u);
        EXPECT_EQ(result.signTabTitle, list ? u"Signes cliniques / Symptômes (4) *"_s
                                            : u"Signes cliniques / Symptômes (4)"_s);
        EXPECT_EQ(result.examTabTitle,
                  list ? u"Examens complémentaires (1) *"_s : u"Examens complémentaires (1)"_s);
    }

    const SearchResult all = search(kb, {}, {}, SearchMode::Context);
    EXPECT_EQ(all.contextExams, (QStringList{u"CRP"_s, u"NFS"_s}))
        << "the no-exam line is never offered";
    EXPECT_EQ(all.diagnosisTitle, u"Diagnostics évoqués"_s);
}

// Removing Myalgies leaves "Fièvre and", which can't be searched. The suggestions must then come
// from "Fièvre" alone: Grippe and Otite have it and offer Myalgies and Otalgie, while Toux of
// Rhume is not offered.
TEST(Requette, removingTheLastSignRefreshesTheSuggestionsOfTheAcceptedBeginning) {
    SearchKb kb({
        {u"Grippe"_s, 30, {u"Fièvre"_s, u"Myalgies"_s}, {}},
        {u"Otite"_s, 20, {u"Otalgie"_s, u"Fièvre"_s}, {}},
        {u"Rhume"_s, 10, {u"Toux"_s}, {}},
    });
    QStringList formula{u"Fièvre"_s, u"and"_s, u"Myalgies"_s};
    QStringList offered;
    // Returns true on failure, which tells RemoveLastSign that this beginning of the formula was
    // rejected. offered changes only on success, so a rejected attempt doesn't wipe the
    // suggestions. formula is captured by reference and is the same list that RemoveLastSign
    // edits.
    const ContextSearch contextSearch = [&](const QStringList& signs, const QStringList& exams) {
        NormalizeSC(formula);
        QStringList translated = signs;
        const Condition condition = FormuleReq(translated, exams, {});
        const SearchResult result =
            Requette(kb.query(), condition, {SearchMode::Context, {}, formula, exams, {}, nullptr});
        if (!result.failed) {
            offered = result.contextSigns;
        }
        return result.failed;
    };
    const Removal removal = RemoveLastSign(formula, {}, QString(), contextSearch);
    EXPECT_EQ(formula, (QStringList{u"Fièvre"_s, u"and"_s}));
    EXPECT_EQ(offered, (QStringList{u"Myalgies"_s, u"Otalgie"_s}));

    QStringList signs = formula;
    // Runs in the mode that RemoveLastSign returned, on the formula that still ends in "and".
    const SearchResult after = Requette(kb.query(), FormuleReq(signs, {}, {}),
                                        {removal.search, {}, formula, {}, {}, nullptr});
    EXPECT_TRUE(after.failed) << "the list stays empty until the formula is completed";
}

} // namespace
