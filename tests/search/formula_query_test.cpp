/*
 * Runs the conditions built by FormuleReq on a small SQLite base and compares the pathologies
 * selected. A case goes from typed signs, exams and patient to a Condition, then through select,
 * which yields the names or nothing when the database refuses the statement. Malformed formulas
 * are therefore expected to be refused by SQLite, not by FormuleReq. Two further tests look at the
 * bound values and at the change made to the caller's list of signs.
 */
#include "core/db_error.h"
#include "search/formula_query.h"
#include "search_fixture.h"

#include <gtest/gtest.h>
#include <optional>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// The cases depend on these details. A leading "*" marks a sign or exam that a negation can
// exclude. The last text holds the sexes and the bands, so "f23" is open to "f" in bands 2 and 3
// only. The prevalences all differ and fall from 40 to 10, which fixes the order of the expected
// names.
QList<PathologyRow> pathologies() {
    return {
        {u"Angine"_s,
         40,
         {u"*Odynophagie | 3"_s, u"Fièvre | 2"_s, u"Toux"_s},
         {u"TDR : Positif"_s},
         u"hf12"_s},
        {u"Grippe"_s,
         30,
         {u"Fièvre | 3"_s, u"*Myalgies | 2"_s, u"Toux | 1"_s},
         {u"NFS : Normale"_s},
         u"hf123"_s},
        {u"Otite"_s, 20, {u"Otalgie | 4"_s, u"Fièvre | 1"_s}, {u"0"_s}, u"hf1"_s},
        {u"Cystite"_s, 15, {u"*Dysurie | 4"_s, u"Pollakiurie"_s}, {u"*ECBU : Positif"_s}, u"f23"_s},
        {u"Prostatite"_s,
         10,
         {u"*Fièvre | 2"_s, u"Dysurie | 3"_s},
         {u"ECBU : Positif"_s},
         u"h23"_s},
    };
}

// The names selected by the condition, in prevalence order; nothing when SQLite rejects it.
std::optional<QStringList> select(SearchKb& kb, const Condition& condition) {
    KbQuery& query = kb.query();
    prepareDiagnosisQuery(query, condition);
    // Only the opening is guarded: an error raised while preparing or reading still fails the test
    // instead of passing for a rejection.
    try {
        query.open();
    } catch (const DbError&) {
        return std::nullopt;
    }
    QStringList names;
    for (query.first(); !query.eof(); query.next()) {
        names.append(query.fieldText(u"P"_s));
    }
    // An empty list means that the statement ran and matched nothing, which differs from the
    // nullopt of a rejection.
    return names;
}

struct Case {
    const char* what;
    QStringList signs;
    QStringList exams;
    PatientContext patient;
    std::optional<QStringList> selected; // nothing: rejected by the database
};

// The empty band sets no limit, so only Prostatite, open to "h" alone, is not eligible.
const PatientContext kWoman{u"f"_s, QString()};

// Negation looks for the marked form: "not Myalgies" drops Grippe, which lists "*Myalgies | 2",
// while "not Toux" drops nothing because no pathology marks Toux. "and" binds tighter than "or",
// so "Otalgie or Toux" with the exam "and TDR : Positif" takes Otite by its first half and Angine
// by its second; Grippe has Toux but not the exam.
TEST(FormuleReq, givesTheSelectionThatSQLiteRunsOrRejects) {
    SearchKb kb(pathologies());
    // The capitals case includes "È", which SQLite's default LIKE does not fold, since it folds
    // ASCII letters only. With two leading "and", one is dropped and the other still opens the
    // condition, hence the rejection.
    const Case cases[] = {
        {"empty formula: eligibility alone",
         {},
         {},
         kWoman,
         QStringList{u"Angine"_s, u"Grippe"_s, u"Otite"_s, u"Cystite"_s}},
        {"sex and band", {}, {}, {u"h"_s, u"3"_s}, QStringList{u"Grippe"_s, u"Prostatite"_s}},
        {"capitals match like small letters",
         {u"FIÈVRE"_s},
         {},
         kWoman,
         QStringList{u"Angine"_s, u"Grippe"_s, u"Otite"_s}},
        {"wildcards inside an entry keep their meaning",
         {u"Fi%re"_s},
         {},
         kWoman,
         QStringList{u"Angine"_s, u"Grippe"_s, u"Otite"_s}},
        {"not first removes only the pathologies marking the sign",
         {u"not"_s, u"Myalgies"_s},
         {},
         kWoman,
         QStringList{u"Angine"_s, u"Otite"_s, u"Cystite"_s}},
        {"not on an unmarked sign removes nothing",
         {u"not"_s, u"Toux"_s},
         {},
         kWoman,
         QStringList{u"Angine"_s, u"Grippe"_s, u"Otite"_s, u"Cystite"_s}},
        {"A not B",
         {u"Fièvre"_s, u"not"_s, u"Odynophagie"_s},
         {},
         kWoman,
         QStringList{u"Grippe"_s, u"Otite"_s}},
        {"an ignored sign neither selects nor excludes",
         {u"Fièvre"_s, u"ignore"_s, u"Pollakiurie"_s},
         {},
         kWoman,
         QStringList{u"Angine"_s, u"Grippe"_s, u"Otite"_s}},
        {"an ignored sign alone leaves the eligibility",
         {u"ignore"_s, u"Otalgie"_s},
         {},
         kWoman,
         QStringList{u"Angine"_s, u"Grippe"_s, u"Otite"_s, u"Cystite"_s}},
        {"or splits everything: the exam binds to the second sign only",
         {u"Otalgie"_s, u"or"_s, u"Toux"_s},
         {u"and"_s, u"TDR : Positif"_s},
         kWoman,
         QStringList{u"Angine"_s, u"Otite"_s}},
        {"parentheses group as typed",
         {u"("_s, u"Otalgie"_s, u"or"_s, u"Toux"_s, u")"_s, u"and"_s, u"Fièvre"_s},
         {},
         kWoman,
         QStringList{u"Angine"_s, u"Grippe"_s, u"Otite"_s}},
        {"a dangling and merges into an exam not",
         {u"Fièvre"_s, u"and"_s},
         {u"not"_s, u"TDR : Positif"_s},
         kWoman,
         QStringList{u"Angine"_s, u"Grippe"_s, u"Otite"_s}},
        {"a dangling and before an exam and is rejected",
         {u"Fièvre"_s, u"and"_s},
         {u"and"_s, u"TDR : Positif"_s},
         kWoman,
         std::nullopt},
        {"exams only", {}, {u"and"_s, u"NFS : Normale"_s}, kWoman, QStringList{u"Grippe"_s}},
        {"a negated exam removes only the pathologies marking it",
         {},
         {u"not"_s, u"ECBU : Positif"_s},
         {u"h"_s, u"3"_s},
         QStringList{u"Grippe"_s, u"Prostatite"_s}},
        {"the negated marked exam",
         {},
         {u"not"_s, u"ECBU : Positif"_s},
         {u"f"_s, u"3"_s},
         QStringList{u"Grippe"_s}},
        {"one empty entry matches every pathology",
         {QString()},
         {},
         kWoman,
         QStringList{u"Angine"_s, u"Grippe"_s, u"Otite"_s, u"Cystite"_s}},
        {"ends on an operator", {u"Fièvre"_s, u"and"_s}, {}, kWoman, std::nullopt},
        {"ends on an exam operator",
         {u"Fièvre"_s},
         {u"and"_s, u"TDR : Positif"_s, u"not"_s},
         kWoman,
         std::nullopt},
        {"an opening parenthesis left open", {u"("_s, u"Fièvre"_s}, {}, kWoman, std::nullopt},
        {"a closing parenthesis never opened", {u"Fièvre"_s, u")"_s}, {}, kWoman, std::nullopt},
        {"or first", {u"or"_s, u"Fièvre"_s}, {}, kWoman, std::nullopt},
        {"and and first: only one and is dropped",
         {u"and"_s, u"and"_s, u"Fièvre"_s},
         {},
         kWoman,
         std::nullopt},
        {"repeated connectives merge inside the signs",
         {u"Fièvre"_s, u"and"_s, u"not"_s, u"Myalgies"_s},
         {},
         kWoman,
         QStringList{u"Angine"_s, u"Otite"_s}},
    };
    for (const Case& c : cases) {
        // FormuleReq may edit the list it is given, so it works on a copy and the table stays
        // const.
        QStringList signs = c.signs;
        const Condition condition = FormuleReq(signs, c.exams, c.patient);
        EXPECT_EQ(select(kb, condition), c.selected) << c.what << "\n"
                                                     << condition.sql.toStdString();
    }
}

// The first sign holds a quote and SQL text, the exam holds double quotes: if either were pasted
// into the statement, the searches for quotes below would find it.
TEST(FormuleReq, bindsEveryPatternAndKeepsEntriesOutOfTheStatement) {
    QStringList signs{u"Toux' OR 1=1 --"_s, u"not"_s, u"Fièvre"_s};
    const Condition condition = FormuleReq(signs, {u"and"_s, u"NFS : \"x\""_s}, kWoman);
    EXPECT_FALSE(condition.sql.contains(u"Toux"_s));
    EXPECT_FALSE(condition.sql.contains(u'\''));
    EXPECT_FALSE(condition.sql.contains(u'"'));
    QStringList patterns;
    for (const auto& [name, value] : condition.values) {
        // A value whose name does not occur in the statement would have no placeholder to go to.
        EXPECT_TRUE(condition.sql.contains(name));
        patterns.append(value);
    }
    // The order is sex, band, signs, then exams. The empty band becomes "%%", which matches any
    // text, and the negated Fièvre carries the "*" in its pattern, so that only marked lines
    // exclude.
    EXPECT_EQ(patterns, (QStringList{u"%f%"_s, u"%%"_s, u"%Toux' OR 1=1 --%"_s, u"%*Fièvre%"_s,
                                     u"%NFS : \"x\"%"_s, u"%%"_s}));

    SearchKb kb(pathologies());
    // The expected value is an empty list, not nullopt: the statement is valid and the odd sign is
    // just a pattern that no line matches.
    EXPECT_EQ(select(kb, condition), QStringList());
}

// The caller's own formula loses the "and", so code that keeps the list after the call sees the
// shortened one.
TEST(FormuleReq, removesALeadingAndFromTheListItself) {
    QStringList signs{u"and"_s, u"Fièvre"_s};
    FormuleReq(signs, {}, kWoman);
    EXPECT_EQ(signs, QStringList{u"Fièvre"_s});
}

} // namespace
