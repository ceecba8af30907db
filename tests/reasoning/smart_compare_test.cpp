/*
 * Checks the character-level similarity behind spelling correction, then the choice of word built
 * on it. Worked pairs fix the score and its symmetry, two edge cases cover texts sharing nothing
 * and a pair right on the threshold, and the last test picks the closest word of a text.
 */
#include "reasoning/smart_compare.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

struct SimilarityCase {
    const char* a;
    const char* b;
    // A percentage, 100 × (1 − distance), so equal texts reach 50, not 100.
    double similarity;
};

class Similarity : public testing::TestWithParam<SimilarityCase> {};

TEST_P(Similarity, matchesTheWorkedValues) {
    const SimilarityCase& c = GetParam();
    const QString a = QString::fromUtf8(c.a);
    const QString b = QString::fromUtf8(c.b);
    // The expected values are rounded to one decimal, as 41.2 for 7/17, hence the tolerance.
    EXPECT_NEAR(SmartSimilarity(a, b), c.similarity, 0.05) << c.a << " / " << c.b;
    EXPECT_DOUBLE_EQ(SmartSimilarity(a, b), SmartSimilarity(b, a));
}

// Case and accents count as differences: "fievre" against "fièvre" stays below 35.
INSTANTIATE_TEST_SUITE_P(WorkedValues, Similarity,
                         testing::Values(SimilarityCase{"toux", "toux", 50.0},
                                         SimilarityCase{"toux", "tous", 25.0},
                                         SimilarityCase{"fievre", "fièvre", 33.3},
                                         SimilarityCase{"cephalee", "cephalees", 41.2},
                                         SimilarityCase{"abc", "cab", 0.0},
                                         SimilarityCase{"Toux", "toux", 25.0}));

TEST(Similarity, noCommonCharacterIsNegativeAndDistanceOfEqualTextsIsOneHalf) {
    EXPECT_LT(SmartSimilarity(QStringLiteral("abc"), QStringLiteral("xyz")), 0.0);
    EXPECT_DOUBLE_EQ(SmartDistance(QStringLiteral("fièvre"), QStringLiteral("fièvre")), 0.5);
}

TEST(Similarity, singlePrecisionLetsAPairAtExactlyThirtyFivePass) {
    // n + m = 20 and q = 7: distance 0.65 exactly, which rounds below 0.65 in single precision.
    const QString a = QStringLiteral("abcdefghxx");
    const QString b = QStringLiteral("abcdefghyy");
    ASSERT_DOUBLE_EQ(SmartDistance(a, b), 0.65);
    EXPECT_GT(SmartSimilarity(a, b), 35.0);
}

TEST(BestWordMatch, keepsTheFirstBestAboveTheThresholdOrTheWordItself) {
    const QString text = QStringLiteral("toux Tous fievre TOUX cephalees");
    // "TOUX" repeats "toux" but for case, so the first spelling stays; the order ignores case too.
    EXPECT_EQ(distinctSortedWords(text),
              (QStringList{QStringLiteral("cephalees"), QStringLiteral("fievre"),
                           QStringLiteral("Tous"), QStringLiteral("toux")}));
    EXPECT_EQ(BestWordMatch(text, QStringLiteral("toux")), QStringLiteral("toux"));
    EXPECT_EQ(BestWordMatch(text, QStringLiteral("cephalee")), QStringLiteral("cephalees"));
    // No word passes 35, so the typed word comes back, the same result as an exact match gives.
    EXPECT_EQ(BestWordMatch(text, QStringLiteral("xyz")), QStringLiteral("xyz"));
    // Two words equally close: the earlier one in order wins.
    EXPECT_EQ(BestWordMatch(QStringLiteral("cephalees cephaleea"), QStringLiteral("cephalee")),
              QStringLiteral("cephaleea"));
}

} // namespace
