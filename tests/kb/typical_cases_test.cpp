// Guards the shipped knowledge base: each typical case must rank its pathology in the top 3.
#include "case_ranking.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_source.h"
#include "search/data_rows.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>
#include <iostream>

using namespace symptora;
using namespace symptora::kbtool;

namespace {

TEST(TypicalCases, rankTheExpectedPathologyAmongTheFirstThree) {
    QList<SourceError> errors;
    const KbSources sources = readKbSources(QStringLiteral(SYMPTORA_SOURCE_DIR "/kb"), errors);
    ASSERT_TRUE(errors.isEmpty());
    ASSERT_FALSE(sources.cases.isEmpty());

    // One connection and one query serve all the cases, so the shipped base is opened once.
    KbConnection connection(test::shippedKbPath());
    KbQuery query(connection);
    DataRows rows;
    int first = 0;
    int topThree = 0;
    // ranking.rank counts from 0: rank 0 adds to both counters, ranks 1 and 2 to topThree alone,
    // and a negative rank to neither.
    for (const TypicalCase& c : sources.cases) {
        const CaseRanking ranking = rankTypicalCase(query, c, &rows);
        // A ranking that failed ends the test here, because its rank means nothing. A case that is
        // merely ranked too low fails an EXPECT further down, so the loop goes on and one run
        // names every such case.
        ASSERT_FALSE(ranking.failed)
            << c.file.toStdString() << ':' << c.line << ' ' << ranking.error.toStdString();
        first += ranking.rank == 0 ? 1 : 0;
        topThree += ranking.rank >= 0 && ranking.rank < 3 ? 1 : 0;
        EXPECT_TRUE(ranking.rank >= 0 && ranking.rank < 3)
            << c.file.toStdString() << ':' << c.line << " expects " << c.expected.toStdString()
            << ", ranked " << ranking.rank << " after "
            << (ranking.first.isEmpty() ? std::string("nothing") : ranking.first.toStdString());
    }
    // Converted to double so that the percentages keep their fraction. It cannot be zero, since an
    // empty list of cases has already ended the test.
    const auto total = static_cast<double>(sources.cases.size());
    std::cout << "typical cases: " << sources.cases.size() << ", top 1: " << 100.0 * first / total
              << " %, top 3: " << 100.0 * topThree / total << " %" << std::endl;
}

} // namespace
