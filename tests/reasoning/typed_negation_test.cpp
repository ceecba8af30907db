/*
 * Runs readTypedNegation over a table of French phrases and checks its two results together:
 * whether the phrase as a whole is denied, and which words remain once the negation is taken out.
 * Every NegationCase becomes a separate run of the one parameterised test. A phrase whose negation
 * comes after the finding, such as "toux non productive", must come back unchanged with absent
 * false.
 */
#include "reasoning/typed_negation.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

struct NegationCase {
    // Points to a UTF-16 literal with static lifetime. fromUtf16 gets no length here, so it reads
    // up to the terminating null.
    const char16_t* typed;
    bool absent;
    const char16_t* left; // the words left to recognise
};

class TypedNegationTest : public ::testing::TestWithParam<NegationCase> {};

TEST_P(TypedNegationTest, readsTheNegationThatGovernsThePhraseOnly) {
    const NegationCase& c = GetParam();
    const TypedFinding finding = readTypedNegation(QString::fromUtf16(c.typed));
    EXPECT_EQ(finding.absent, c.absent);
    EXPECT_EQ(finding.phrase, QString::fromUtf16(c.left));
}

// In "n'a pas de diarrhée" both halves go and the verb stays, which leaves "a diarrhée"; the
// straight and the typographic apostrophe must give the same result.
INSTANTIATE_TEST_SUITE_P(
    Phrases, TypedNegationTest,
    ::testing::Values(NegationCase{u"pas de fièvre", true, u"fièvre"},
                      NegationCase{u"Pas de fièvre", true, u"fièvre"},
                      NegationCase{u"pas d'appétit", true, u"appétit"},
                      NegationCase{u"sans toux", true, u"toux"},
                      NegationCase{u"aucune douleur", true, u"douleur"},
                      NegationCase{u"absence de vomissements", true, u"vomissements"},
                      NegationCase{u"absence d'éruption", true, u"éruption"},
                      NegationCase{u"jamais de syncope", true, u"syncope"},
                      NegationCase{u"n'a pas de diarrhée", true, u"a diarrhée"},
                      NegationCase{u"n’a pas de diarrhée", true, u"a diarrhée"},
                      NegationCase{u"ne tousse pas", true, u"tousse"},
                      NegationCase{u"il ne tousse plus", true, u"tousse"},
                      // A negation inside a qualifier describes a present finding.
                      NegationCase{u"toux non productive", false, u"toux non productive"},
                      NegationCase{u"douleur non soulagée par le repos", false,
                                   u"douleur non soulagée par le repos"},
                      NegationCase{u"fièvre sans frissons", false, u"fièvre sans frissons"},
                      // "ne" with no second half, and a lone negation word, are left alone.
                      NegationCase{u"ne dort que 3 h", false, u"ne dort que 3 h"},
                      NegationCase{u"pas", false, u"pas"}));

} // namespace
