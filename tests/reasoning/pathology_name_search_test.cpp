#include "core/kb_query.h"
#include "reasoning/pathology_name_search.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

TEST(NameSearchWords, punctuationCaseAndElidedArticlesGiveTheWords) {
    struct Case {
        QString typed;
        QStringList words;
    };
    const Case cases[] = {
        {u"L'abcès du foie"_s, {u"abces"_s, u"du"_s, u"foie"_s}},
        // Eight characters become blanks; others stay, digits included.
        {u"a-b,c;d:e.f?g!h+i/j"_s,
         {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s, u"i/j"_s}},
        // Accents and ligatures folded, capitals included, as the search words are written.
        {u"ÉRYSIPÈLE  Type\t2"_s, {u"erysipele"_s, u"type"_s, u"2"_s}},
        {u"Œdème aigu"_s, {u"oedeme"_s, u"aigu"_s}},
        {u"d' l'"_s, {u""_s, u""_s}},
        {u"aujourd'hui grippe grippe"_s, {u"aujourd'hui"_s, u"grippe"_s, u"grippe"_s}},
        {u"  ,;  "_s, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameSearchWords(c.typed), c.words) << c.typed.toStdString();
    }
}

class RecherchePTest : public testing::Test {
protected:
    RecherchePTest() : query(kb.connection()) {
        execStatement(kb.connection(), u"INSERT INTO Data (P, RP) VALUES "
                                       u"('Abcès hépatique', 'abces hepatique foie'), "
                                       u"('Cirrhose', 'cirrhose foie'), "
                                       u"('Grippe', 'grippe syndrome grippal'), "
                                       u"('Infection urinaire', 'infection urinaire'), "
                                       u"('Grippe', 'grippe saisonniere'), "
                                       u"('Hématurie', 'hematurie sang urine'), "
                                       u"('Sans expression', NULL)"_s);
        execStatement(kb.connection(), u"UPDATE Prm SET V = ' le la les de du ' WHERE T = 'MS'"_s);
    }

    TempKb kb;
    KbQuery query;
};

TEST_F(RecherchePTest, eachMeaningfulWordNarrowsTheNamesInTableOrder) {
    const QStringList liver = {u"Abcès hépatique"_s, u"Cirrhose"_s};
    struct Case {
        QString typed;
        QStringList names;
    };
    const Case cases[] = {
        {u"abces du foie"_s, {u"Abcès hépatique"_s}},
        {u"ABCES, DU FOIE !"_s, {u"Abcès hépatique"_s}},
        // The accents typed or not, the same pathology.
        {u"L'abcès du foie"_s, {u"Abcès hépatique"_s}},
        {u"Abces"_s, {u"Abcès hépatique"_s}},
        {u"abcès"_s, {u"Abcès hépatique"_s}},
        // Corrected to "urine", still found as typed in "urinaire".
        {u"urin"_s, {u"Infection urinaire"_s, u"Hématurie"_s}},
        // An elided article alone narrows nothing, and empties nothing.
        {u"l' foie"_s, liver},
        {u"Grippe"_s, {u"Grippe"_s, u"Grippe"_s}},
        {u"grippe xqzw"_s, {u"Grippe"_s, u"Grippe"_s}},
        // Typed values are bound: a quote is only a character.
        {u"aujourd'hui foie"_s, liver},
        {u"De la DU"_s, {}},
        {u"xqzw"_s, {}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RechercheP(query, c.typed), c.names) << c.typed.toStdString();
    }
    // The bare article matches every pathology with an expression.
    EXPECT_EQ(RechercheP(query, u"l'"_s).size(), 6);
}

} // namespace
