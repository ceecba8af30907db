// Guards the shipped knowledge base: each typical case must rank its pathology in the top 3.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_source.h"
#include "search/diagnostic_search.h"
#include "search/formula_query.h"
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

    KbConnection connection(test::shippedKbPath());
    KbQuery query(connection);
    int first = 0;
    int topThree = 0;
    for (const TypicalCase& c : sources.cases) {
        QStringList signs;
        for (const QString& sign : c.signs) {
            if (!signs.isEmpty()) {
                signs.append(QStringLiteral("and"));
            }
            signs.append(sign);
        }
        SearchRequest request;
        request.scList = signs;
        request.patient = {c.sex, c.band};
        const Condition condition = FormuleReq(signs, {}, request.patient);
        const SearchResult result = Requette(query, condition, request);
        ASSERT_FALSE(result.failed)
            << c.file.toStdString() << ':' << c.line << ' ' << result.error.toStdString();
        const int rank = rowOfDiagnosis(result, c.expected);
        first += rank == 0 ? 1 : 0;
        topThree += rank >= 0 && rank < 3 ? 1 : 0;
        EXPECT_TRUE(rank >= 0 && rank < 3)
            << c.file.toStdString() << ':' << c.line << " expects " << c.expected.toStdString()
            << ", ranked " << rank << " after "
            << (result.rows.empty() ? std::string("nothing")
                                    : result.rows.front().name.toStdString());
    }
    const auto total = static_cast<double>(sources.cases.size());
    std::cout << "typical cases: " << sources.cases.size() << ", top 1: " << 100.0 * first / total
              << " %, top 3: " << 100.0 * topThree / total << " %" << std::endl;
}

} // namespace
