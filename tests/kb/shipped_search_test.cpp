// The search on the Data table read once gives, on the shipped knowledge base, exactly what
// reading the selected rows at each search gives.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "search/data_rows.h"
#include "search/diagnostic_search.h"
#include "search/formula_query.h"
#include "search/kb_lines.h"
#include "search/learning_list.h"
#include "search/sign_hierarchy.h"
#include "testlib/same_search_result.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

// The defaults let a case name only what it varies: {{toux}, {}, {}} is a list by prevalence for a
// patient of no given sex or band.
struct Case {
    QStringList signs;
    QStringList exams;
    PatientContext patient;
    SearchMode mode = SearchMode::List;
    SortCriterion sort = SortCriterion::Prevalence;
};

TEST(ShippedSearch, theTableReadOnceGivesWhatEachSearchReads) {
    KbConnection connection(test::shippedKbPath());
    KbQuery query(connection);
    // Signs and an exam of the most prevalent pathologies, so every formula selects rows.
    query.setSql(QStringLiteral("select S, E from Data ORDER BY F DESC limit 2"));
    query.open();
    ASSERT_EQ(query.recordCount(), 2);
    QStringList signs;
    QString exam;
    for (query.first(); !query.eof(); query.next()) {
        // The text is cut at line feeds only, so trimmed() also takes off the carriage return that
        // a CRLF line would leave.
        for (const QString& line : query.fieldText(QStringLiteral("S")).split(u'\n')) {
            signs.append(GetSC(line.trimmed()));
        }
        const QString firstExam = query.fieldText(QStringLiteral("E")).split(u'\n').first();
        // Keeps the exam of the first row that has one; a first line of "0" is passed over.
        if (exam.isEmpty() && firstExam.trimmed() != u"0") {
            exam = GetSC(firstExam.trimmed());
        }
    }
    // Guards the indexing below: with four signs, a, b and c are entries 0, 1 and 3.
    ASSERT_GE(signs.size(), 4);
    const QString a = signs.at(0);
    const QString b = signs.at(1);
    const QString c = signs.last();
    const QString toux = QStringLiteral("Toux");

    const PatientContext woman{QStringLiteral("f"), QStringLiteral("2")};
    const PatientContext oldMan{QStringLiteral("h"), QStringLiteral("3")};
    // Besides ordinary formulas, the list holds the edge forms, where both paths must still agree:
    // no sign at all, "and" alone and a formula ending in "and".
    const QList<Case> cases{
        {{}, {}, {}},
        {{}, {}, woman, SearchMode::Context},
        {{}, {}, oldMan},
        {{toux}, {}, {}},
        {{toux}, {}, woman, SearchMode::List, SortCriterion::Probability},
        {{a, QStringLiteral("and"), b}, {}, woman},
        {{a, QStringLiteral("or"), b, QStringLiteral("not"), c}, {}, oldMan},
        {{a, QStringLiteral("ignore"), b}, {}, {}, SearchMode::Context},
        {{a}, {QStringLiteral("and"), exam}, woman, SearchMode::List, SortCriterion::Probability},
        {{a}, {QStringLiteral("not"), exam}, {}},
        {{QStringLiteral("and")}, {}, {}},
        {{a, QStringLiteral("and")}, {}, {}},
    };
    LearningList learning;
    learning.appendRecord(QStringLiteral("Grippe"), toux, QStringLiteral("+3"));

    // The statement path reads the vocabulary's generic forms and context signs itself.
    const SignHierarchy hierarchy = SignHierarchy::read(query);
    ASSERT_TRUE(hierarchy.present());
    // Declared outside the loops so that it carries over: twelve cases, each without and with the
    // learning list, make 24 searches on this one table.
    DataRows table;
    for (const Case& example : cases) {
        // The casts give both entries one type, without which the braced list could not be deduced
        // from a null pointer and an address.
        for (const LearningList* learned : {static_cast<const LearningList*>(nullptr),
                                            static_cast<const LearningList*>(&learning)}) {
            SCOPED_TRACE((example.signs + example.exams).join(u' ').toStdString());
            QStringList formula = example.signs;
            const Condition condition = FormuleReq(formula, example.exams, example.patient);
            SearchRequest cold{example.mode,  example.sort,    formula,
                               example.exams, example.patient, learned};
            cold.hierarchy = &hierarchy;
            // Copied once the hierarchy is set, so that the two requests differ in the table and
            // nothing else.
            SearchRequest kept = cold;
            kept.rows = &table;
            // C++ does not fix which of the two searches runs first, and both use the same query,
            // so neither may depend on what the other left in it.
            test::expectSameResult(Requette(query, condition, kept),
                                   Requette(query, condition, cold));
        }
    }
    // Without this, the comparisons would also hold if the table were never read and both requests
    // took the same path.
    EXPECT_TRUE(table.loaded());
}

} // namespace
