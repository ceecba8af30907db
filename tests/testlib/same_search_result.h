// Two searches that must agree on everything the window shows.
#pragma once

#include "search/diagnostic_search.h"

#include <gtest/gtest.h>

namespace symptora::test {

// Compares two search results field by field. The row counts are asserted before the loop, since a
// shorter list would be indexed past its end; if they differ, the function returns there and the
// titles and context lists go uncompared, though the calling test runs on. Other differences are
// all reported in one call, with the row number for rows.
inline void expectSameResult(const SearchResult& actual, const SearchResult& expected) {
    EXPECT_EQ(actual.failed, expected.failed);
    EXPECT_EQ(actual.rejected, expected.rejected);
    EXPECT_EQ(actual.error, expected.error);
    ASSERT_EQ(actual.rows.size(), expected.rows.size());
    for (size_t i = 0; i < expected.rows.size(); ++i) {
        EXPECT_EQ(actual.rows[i].name, expected.rows[i].name) << "row " << i;
        EXPECT_EQ(actual.rows[i].percentage, expected.rows[i].percentage) << "row " << i;
        EXPECT_EQ(actual.rows[i].score, expected.rows[i].score) << "row " << i;
    }
    EXPECT_EQ(actual.diagnosisTitle, expected.diagnosisTitle);
    EXPECT_EQ(actual.contextSigns, expected.contextSigns);
    EXPECT_EQ(actual.contextExams, expected.contextExams);
    EXPECT_EQ(actual.contextExamResults, expected.contextExamResults);
    EXPECT_EQ(actual.signTabTitle, expected.signTabTitle);
    EXPECT_EQ(actual.examTabTitle, expected.examTabTitle);
}

} // namespace symptora::test
