// Plainly typed cases of context signs, specific findings and emergencies, written by a
// physician who read neither the measuring sets nor the pathology files: the expected
// diagnosis must be in the first ten of the list or the first five near misses, never lost.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "kb_source.h"
#include "search/data_rows.h"
#include "search/diagnostic_search.h"
#include "search/formula_query.h"
#include "testlib/temp_kb.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace symptora;

namespace {

TEST(DifferentialCases, theExpectedDiagnosisIsListedOrANearMiss) {
    QFile file(QStringLiteral(SYMPTORA_DIFFERENTIAL_CASES));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<kbtool::TypicalCase> cases;
    QList<kbtool::SourceError> errors;
    kbtool::readCases(file.fileName(), QString::fromUtf8(file.readAll()).split(u'\n'), cases,
                      errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.first().toString().toStdString();
    ASSERT_FALSE(cases.isEmpty());

    KbConnection connection(test::shippedKbPath());
    KbQuery query(connection);
    DataRows table;
    for (const kbtool::TypicalCase& c : cases) {
        QStringList signs;
        for (const QString& sign : c.signs) {
            if (!signs.isEmpty()) {
                signs.append(QStringLiteral("and"));
            }
            signs.append(sign);
        }
        const PatientContext patient{c.sex, c.band};
        SearchRequest request{
            SearchMode::List, SortCriterion::Prevalence, signs, {}, patient, nullptr, &table};
        request.nearMisses = true;
        const SearchResult result = Requette(query, FormuleReq(signs, {}, patient), request);
        ASSERT_FALSE(result.failed) << result.error.toStdString();
        const int rank = rowOfDiagnosis(result, c.expected);
        int nearRank = -1;
        for (size_t i = 0; i < result.nearMisses.size() && nearRank < 0; ++i) {
            nearRank = result.nearMisses[i].name == c.expected ? static_cast<int>(i) : -1;
        }
        EXPECT_TRUE((rank >= 0 && rank < 10) || (nearRank >= 0 && nearRank < 5))
            << c.file.toStdString() << ':' << c.line << ' ' << c.expected.toStdString() << ": rank "
            << rank + 1 << ", near miss " << nearRank + 1;
    }
}

} // namespace
