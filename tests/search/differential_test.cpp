// The differential beyond the formula as typed: generic forms, context signs, near misses,
// urgencies and the explanation of a score.
#include "core/kb_query.h"
#include "search/data_rows.h"
#include "search/diagnosis_explanation.h"
#include "search/diagnostic_search.h"
#include "search/formula_query.h"
#include "search/sign_hierarchy.h"
#include "search_fixture.h"
#include "testlib/same_search_result.h"

#include <gmock/gmock.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;
using testing::ElementsAre;
using testing::Pair;

namespace {

// Each search runs on the rows read at the search (the statement alone, with the hierarchy
// read for it) and on the table kept as the program keeps it; both must agree.
SearchResult search(SearchKb& kb, QStringList signs, const QStringList& exams = {},
                    SortCriterion sort = SortCriterion::Prevalence,
                    const PatientContext& patient = {}) {
    const Condition condition = FormuleReq(signs, exams, patient);
    const SignHierarchy hierarchy = SignHierarchy::read(kb.query());
    SearchRequest cold{SearchMode::List, sort, signs, exams, patient};
    cold.hierarchy = &hierarchy;
    const SearchResult statement = Requette(kb.query(), condition, cold);
    DataRows table;
    SearchRequest kept{SearchMode::List, sort, signs, exams, patient, nullptr, &table};
    kept.nearMisses = true;
    const SearchResult result = Requette(kb.query(), condition, kept);
    expectSameResult(result, statement);
    return result;
}

std::vector<std::pair<QString, qint64>> scores(const SearchResult& result) {
    std::vector<std::pair<QString, qint64>> rows;
    for (const DiagnosisRow& row : result.rows) {
        rows.emplace_back(row.name, row.score);
    }
    return rows;
}

std::vector<std::pair<QString, QString>> nearMisses(const SearchResult& result) {
    std::vector<std::pair<QString, QString>> rows;
    for (const NearMiss& miss : result.nearMisses) {
        rows.emplace_back(miss.name, miss.missing);
    }
    return rows;
}

const QList<SignRow> kVocabulary = {
    {u"Dyspnée"_s, {}, {}},
    {u"Dyspnée d'effort"_s, {}, {}, u"Dyspnée"_s},
    {u"Dyspnée d'effort progressive"_s, {}, {}, u"Dyspnée d'effort"_s},
    {u"Dyspnée de repos"_s, {}, {}, u"Dyspnée"_s},
    {u"Fébricule"_s, {}, {}, u"Fièvre"_s},
    {u"Fièvre"_s, {}, {}},
    {u"Toux"_s, {}, {}},
    {u"Grossesse"_s, {}, {}, {}, u"oui"_s},
    {u"Douleur pelvienne"_s, {}, {}},
    {u"Métrorragies"_s, {}, {}},
};

TEST(Differential, aFindingSatisfiesItsGenericFormsByExactNameAndScoresTheNearestOnce) {
    SearchKb kb(
        {
            {u"Own line"_s, 10, {u"Dyspnée d'effort progressive | 4"_s, u"Toux"_s}, {}},
            {u"Nearest generic"_s,
             10,
             {u"Dyspnée | 2"_s, u"Dyspnée d'effort | 3"_s, u"Toux"_s},
             {}},
            {u"Top generic"_s, 10, {u"Dyspnée | 2"_s, u"Toux"_s}, {}},
            // "Dyspnée" is only the start of this line's name: no exact match.
            {u"Other form"_s, 50, {u"Dyspnée de repos | 5"_s, u"Toux"_s}, {}},
            // A generic not named by LIKE: "Fébricule" under "Fièvre".
            {u"Fever"_s, 10, {u"Fièvre | 1"_s, u"Toux"_s}, {}},
        },
        kVocabulary);
    EXPECT_THAT(scores(search(kb, {u"Dyspnée d'effort progressive"_s, u"and"_s, u"Toux"_s})),
                ElementsAre(Pair(u"Own line"_s, 14), Pair(u"Nearest generic"_s, 13),
                            Pair(u"Top generic"_s, 12)));
    // The generic entered as well scores its line once, not twice; "Other form" lists neither
    // the specific form nor one of its generics by name.
    EXPECT_THAT(scores(search(kb, {u"Dyspnée d'effort progressive"_s, u"and"_s, u"Dyspnée"_s})),
                ElementsAre(Pair(u"Nearest generic"_s, 15), Pair(u"Own line"_s, 14),
                            Pair(u"Top generic"_s, 12)));
    EXPECT_THAT(scores(search(kb, {u"Fébricule"_s})), ElementsAre(Pair(u"Fever"_s, 11)));
    // "not" and "ignore" keep their meaning.
    EXPECT_TRUE(search(kb, {u"Toux"_s, u"and"_s, u"not"_s, u"Fébricule"_s}).rows.size() == 5);
}

TEST(Differential, aContextSignWeighsButNeverExcludesUnlessItIsAnOperandOfOr) {
    SearchKb kb(
        {
            {u"Ectopic"_s, 5, {u"Douleur pelvienne | 3"_s, u"Métrorragies | 3"_s}, {}},
            {u"Miscarriage"_s,
             10,
             {u"Grossesse | 2"_s, u"Douleur pelvienne"_s, u"Métrorragies"_s},
             {}},
            {u"Cough"_s, 30, {u"Toux"_s}, {}},
        },
        kVocabulary);
    const QStringList pregnantPain = {u"Grossesse"_s, u"and"_s, u"Douleur pelvienne"_s, u"and"_s,
                                      u"Métrorragies"_s};
    EXPECT_THAT(scores(search(kb, pregnantPain)),
                ElementsAre(Pair(u"Miscarriage"_s, 12), Pair(u"Ectopic"_s, 11)));
    // First and alone, it opens every pathology without weighing those that do not list it.
    EXPECT_THAT(
        scores(search(kb, {u"Grossesse"_s})),
        ElementsAre(Pair(u"Cough"_s, 30), Pair(u"Miscarriage"_s, 12), Pair(u"Ectopic"_s, 5)));
    // Under "or" it keeps its test: it would otherwise open the whole group.
    EXPECT_THAT(scores(search(kb, {u"Grossesse"_s, u"or"_s, u"Toux"_s})),
                ElementsAre(Pair(u"Cough"_s, 30), Pair(u"Miscarriage"_s, 12)));
    EXPECT_THAT(scores(search(kb, {u"Métrorragies"_s, u"and"_s, u"not"_s, u"Grossesse"_s})),
                ElementsAre(Pair(u"Miscarriage"_s, 10), Pair(u"Ectopic"_s, 8)));
}

TEST(Differential, nearMissesAreLabelledWithTheOneEntryTheyLack) {
    SearchKb kb(
        {
            {u"Both"_s, 20, {u"Fièvre | 2"_s, u"Toux | 1"_s}, {u"Radio : Opacité"_s}},
            {u"No cough"_s, 40, {u"Fièvre | 3"_s}, {u"Radio : Opacité"_s}},
            {u"No image"_s, 10, {u"Fièvre"_s, u"Toux | 5"_s}, {u"0"_s}},
            {u"Neither"_s, 90, {u"Fièvre"_s}, {u"0"_s}},
            {u"Men only"_s, 90, {u"Fièvre"_s}, {u"Radio : Opacité"_s}, u"h123"_s},
            {u"Starred"_s, 90, {u"Fièvre"_s, u"*Dyspnée"_s}, {u"Radio : Opacité"_s}},
            {u"Urgent"_s, 5, {u"Toux"_s}, {u"Radio : Opacité"_s}, u"hf123"_s, true},
        },
        kVocabulary);
    const QStringList exams = {u"and"_s, u"Radio : Opacité"_s};
    const SearchResult result =
        search(kb, {u"Fièvre"_s, u"and"_s, u"Toux"_s, u"and"_s, u"not"_s, u"Dyspnée"_s}, exams);
    EXPECT_THAT(scores(result), ElementsAre(Pair(u"Both"_s, 23)));
    // Scored as if the entry were ignored: No cough 40 + 3, No image 10 + 0 + 5, Urgent 5.
    EXPECT_THAT(nearMisses(result), ElementsAre(Pair(u"No cough"_s, u"Toux"_s),
                                                Pair(u"No image"_s, u"Radio : Opacité"_s),
                                                Pair(u"Urgent"_s, u"Fièvre"_s)));
    EXPECT_EQ(result.nearMisses[0].percentage, u"185"_s); // 43 x 99 / 23
    EXPECT_TRUE(result.nearMisses[2].urgent);
    EXPECT_EQ(result.diagnosisTitle, u"1   Diagnostic évoqué"_s);

    // Against the best near miss when the list is empty.
    const SearchResult empty = search(kb, {u"Fièvre"_s, u"and"_s, u"Métrorragies"_s});
    EXPECT_TRUE(empty.rows.empty());
    ASSERT_FALSE(empty.nearMisses.empty());
    EXPECT_EQ(empty.nearMisses.front().percentage, u"99"_s);
    // One asserted entry: nothing to compare with.
    EXPECT_TRUE(search(kb, {u"Dyspnée"_s}).nearMisses.empty());
    EXPECT_TRUE(search(kb, {u"Fièvre"_s, u"and"_s, u"ignore"_s, u"Toux"_s}).nearMisses.empty());
}

TEST(Differential, theUrgentCountJoinsTheListTitle) {
    SearchKb kb({{u"A"_s, 5, {u"Toux"_s}, {}, u"hf123"_s, true},
                 {u"B"_s, 5, {u"Toux"_s}, {}, u"hf123"_s, true},
                 {u"C"_s, 5, {u"Toux"_s}, {}, u"hf123"_s, false},
                 {u"D"_s, 5, {u"Fièvre"_s}, {}, u"hf123"_s, true}},
                kVocabulary);
    EXPECT_EQ(search(kb, {u"Toux"_s}).diagnosisTitle, u"3   Diagnostics évoqués (2 urgences)"_s);
    EXPECT_EQ(search(kb, {u"Fièvre"_s}).diagnosisTitle, u"1   Diagnostic évoqué (1 urgence)"_s);
}

TEST(Differential, aBaseWithoutTheNewColumnsIsReadAsBefore) {
    SearchKb kb({{u"Own line"_s, 10, {u"Dyspnée d'effort progressive | 4"_s}, {}},
                 {u"Top generic"_s, 10, {u"Dyspnée | 2"_s}, {}, u"hf123"_s, true}},
                kVocabulary);
    for (const char* statement : {"ALTER TABLE SC DROP COLUMN G", "ALTER TABLE SC DROP COLUMN C",
                                  "ALTER TABLE Data DROP COLUMN U"}) {
        execStatement(kb.connection(), QString::fromLatin1(statement));
    }
    DataRows table;
    QStringList signs{u"Dyspnée d'effort progressive"_s};
    const SearchResult result =
        Requette(kb.query(), FormuleReq(signs, {}, {}),
                 {SearchMode::List, SortCriterion::Prevalence, signs, {}, {}, nullptr, &table});
    ASSERT_FALSE(result.failed) << result.error.toStdString();
    EXPECT_TRUE(result.predatesHierarchy);
    EXPECT_THAT(scores(result), ElementsAre(Pair(u"Own line"_s, 14)));
}

} // namespace
