/*
 * Builds the formula of a case, has Requette search it in prevalence order and reduces the result
 * to the places of the expected pathologies. The single-name overload and rankTypicalCase both end
 * in the overload that takes a list of names, the latter after joining its signs with "and". A
 * DataRows passed by the caller goes through to the search, so one table can serve many cases.
 * Places count from 0, and -1 means not listed.
 */
#include "case_ranking.h"

#include "core/db_error.h"
#include "core/kb_query.h"
#include "search/diagnostic_search.h"
#include "search/formula.h"
#include "search/formula_query.h"
#include "search/sign_hierarchy.h"

#include <QFile>
#include <optional>

namespace symptora::kbtool {

CaseRanking rankFormula(KbQuery& query, QStringList signs, const QStringList& exams,
                        const PatientContext& patient, const QString& expected, DataRows* rows) {
    return rankFormula(query, std::move(signs), exams, patient, QStringList{expected}, rows);
}

CaseRanking rankFormula(KbQuery& query, QStringList signs, const QStringList& exams,
                        const PatientContext& patient, const QStringList& expected,
                        DataRows* rows) {
    CaseRanking ranking;
    const Condition condition = FormuleReq(signs, exams, patient);
    SearchRequest request;
    request.sort = SortCriterion::Prevalence;
    request.scList = signs;
    request.ecList = exams;
    request.patient = patient;
    request.rows = rows;
    request.nearMisses = rows != nullptr;
    // Without a kept table, the vocabulary's generic forms and context signs are read here.
    std::optional<SignHierarchy> hierarchy;
    if (rows == nullptr) {
        hierarchy = SignHierarchy::read(query);
        // The request keeps only a pointer, so the optional is declared outside this block to stay
        // alive until Requette has returned.
        request.hierarchy = &*hierarchy;
    }
    const SearchResult result = Requette(query, condition, request);
    ranking.failed = result.failed;
    ranking.error = result.error;
    for (const QString& name : expected) {
        const int rank = rowOfDiagnosis(result, name);
        // The lowest place wins whatever the order of the names: places 5, -1 and 2 give rank 2,
        // and found takes the third name.
        if (rank >= 0 && (ranking.rank < 0 || rank < ranking.rank)) {
            ranking.rank = rank;
            ranking.found = name;
        }
    }
    ranking.rows = static_cast<qsizetype>(result.rows.size());
    ranking.rankWithNearMisses = ranking.rank;
    // Searched only when no expected name is in the list itself, and stopped at the first match.
    // Near misses are counted on from the rows: with 12 rows, a match at index 1 gets place 13.
    for (size_t i = 0; i < result.nearMisses.size() && ranking.rankWithNearMisses < 0; ++i) {
        if (expected.contains(result.nearMisses[i].name)) {
            ranking.rankWithNearMisses = static_cast<int>(result.rows.size() + i);
        }
    }
    if (!result.rows.empty()) {
        ranking.first = result.rows.front().name;
    }
    return ranking;
}

QStringList andFormula(const QStringList& signs) {
    QStringList formula;
    for (const QString& sign : signs) {
        // The operator goes in before each sign except the first, so the formula neither starts
        // nor ends with "and": three signs give five elements, and no signs give an empty formula.
        if (!formula.isEmpty()) {
            formula.append(op::And);
        }
        formula.append(sign);
    }
    return formula;
}

CaseRanking rankTypicalCase(KbQuery& query, const TypicalCase& typical, DataRows* rows) {
    return rankFormula(query, andFormula(typical.signs), {}, {typical.sex, typical.band},
                       typical.expected, rows);
}

QList<TypicalCase> readTypicalCases(const QString& path, QList<SourceError>& errors) {
    QList<TypicalCase> cases;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append({path, 0, QStringLiteral("cannot read: ") + file.errorString()});
        return cases;
    }
    readCases(path, QString::fromUtf8(file.readAll()).split(u'\n'), cases, errors);
    return cases;
}

} // namespace symptora::kbtool
