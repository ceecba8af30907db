/*
 * Checks the row order that diagnosisSortOrder gives for column 0, read as numbers, and for column
 * 1, read as names without regard to case, in both directions.
 */
#include "ui/diagnosis_sort.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

TEST(DiagnosisSort, percentagesCompareAsNumbersAndNamesIgnoringCase) {
    struct Case {
        QStringList keys;
        int column;
        bool ascending;
        // Indexes into keys in sorted order, not the rank of each key: 15, 100 and 9 ascending
        // give {2, 0, 1}, that is 9, 15, 100.
        std::vector<int> order;
    };
    const Case cases[] = {
        // As text "100" would come first and " 9" last.
        {{QStringLiteral("15"), QStringLiteral("100"), QStringLiteral(" 9")}, 0, true, {2, 0, 1}},
        {{QStringLiteral("15"), QStringLiteral("100"), QStringLiteral(" 9")}, 0, false, {1, 0, 2}},
        {{QStringLiteral("grippe"), QStringLiteral("Angine"), QStringLiteral("Zona")},
         1,
         true,
         {1, 0, 2}},
        {{QStringLiteral("grippe"), QStringLiteral("Angine"), QStringLiteral("Zona")},
         1,
         false,
         {2, 0, 1}},
        // Equal keys keep their order both ways.
        {{QStringLiteral("50"), QStringLiteral("99"), QStringLiteral("50")}, 0, false, {1, 0, 2}},
        {{QStringLiteral("Grippe"), QStringLiteral("GRIPPE")}, 1, true, {0, 1}},
    };
    // Descending is not ascending reversed: for 50, 99, 50 a reversal would give {1, 2, 0}.
    for (const Case& c : cases) {
        EXPECT_EQ(diagnosisSortOrder(c.keys, c.column, c.ascending), c.order)
            << c.keys.join(u',').toStdString() << (c.ascending ? " ascending" : " descending");
    }
}

} // namespace
