// On the shipped knowledge base, "Pourquoi ?" adds up to the score each list ranks by.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "search/data_rows.h"
#include "search/diagnosis_explanation.h"
#include "search/diagnostic_search.h"
#include "search/formula_query.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

// Each search is run, then every name it returned is explained from the same table, request and
// result, and the two totals are compared exactly, with no tolerance.
TEST(ShippedExplanation, theTotalShownIsTheScoreTheListRanksBy) {
    KbConnection connection(test::shippedKbPath());
    KbQuery query(connection);
    // The requests hold a pointer to this table and explainDiagnosis reads it too, so it has to
    // outlive the searches.
    DataRows table;
    const PatientContext woman{u"f"_s, u"2"_s};
    const PatientContext oldMan{u"h"_s, u"3"_s};
    const struct {
        QStringList signs;
        QStringList exams;
        PatientContext patient;
    } cases[] = {
        {{u"Toux"_s}, {}, woman},
        {{u"Fièvre"_s, u"and"_s, u"Toux"_s, u"and"_s, u"Dyspnée"_s}, {}, oldMan},
        {{u"Grossesse"_s, u"and"_s, u"Douleur pelvienne"_s, u"and"_s, u"Métrorragies"_s},
         {},
         woman},
        {{u"Douleur thoracique"_s, u"and"_s, u"Dyspnée"_s, u"and"_s, u"not"_s, u"Fièvre"_s},
         {},
         oldMan},
        {{u"Céphalées"_s, u"or"_s, u"Vertiges"_s, u"ignore"_s, u"Nausées"_s}, {}, woman},
        {{u"Fièvre"_s, u"and"_s, u"Brûlures mictionnelles"_s},
         {u"and"_s, u"Bandelette urinaire : Nitrites positifs"_s},
         woman},
    };
    // Counts the explanations compared, because the loops below would also pass if the searches
    // returned nothing.
    int explained = 0;
    for (const SortCriterion sort : {SortCriterion::Prevalence, SortCriterion::Probability}) {
        for (const auto& c : cases) {
            // FormuleReq gets a local copy, and the request is built from that same list after the
            // call, so the condition and the request describe one formula.
            QStringList signs = c.signs;
            const Condition condition = FormuleReq(signs, c.exams, c.patient);
            // The null pointer means no learning list: the scores come from the knowledge base
            // alone.
            SearchRequest request{SearchMode::List, sort,    signs, c.exams,
                                  c.patient,        nullptr, &table};
            request.nearMisses = true;
            const SearchResult result = Requette(query, condition, request);
            ASSERT_FALSE(result.failed) << result.error.toStdString();
            for (const DiagnosisRow& row : result.rows) {
                const auto explanation = explainDiagnosis(table, request, result, row.name);
                // Stops the test here, since the next lines dereference the optional; the other
                // comparisons let it go on to the next row.
                ASSERT_TRUE(explanation.has_value()) << row.name.toStdString();
                EXPECT_EQ(explanation->trace.total, row.score) << row.name.toStdString();
                EXPECT_EQ(explanation->percentage, row.percentage);
                ++explained;
            }
            // A near miss must also be reported as one, with the same missing part as in the list;
            // its percentage is not compared.
            for (const NearMiss& miss : result.nearMisses) {
                const auto explanation = explainDiagnosis(table, request, result, miss.name);
                ASSERT_TRUE(explanation.has_value()) << miss.name.toStdString();
                EXPECT_TRUE(explanation->nearMiss);
                EXPECT_EQ(explanation->missing, miss.missing);
                EXPECT_EQ(explanation->trace.total, miss.score) << miss.name.toStdString();
                ++explained;
            }
        }
    }
    // Six cases under two sort orders make twelve searches, which together must give more than a
    // hundred explanations.
    EXPECT_GT(explained, 100);
}

} // namespace
