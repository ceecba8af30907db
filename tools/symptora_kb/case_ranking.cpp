#include "case_ranking.h"

#include "core/db_error.h"
#include "core/kb_query.h"
#include "search/diagnostic_search.h"
#include "search/formula.h"
#include "search/formula_query.h"

#include <QFile>

namespace symptora::kbtool {

CaseRanking rankFormula(KbQuery& query, QStringList signs, const QStringList& exams,
                        const PatientContext& patient, const QString& expected) {
    CaseRanking ranking;
    const Condition condition = FormuleReq(signs, exams, patient);
    SearchRequest request;
    request.sort = SortCriterion::Prevalence;
    request.scList = signs;
    request.ecList = exams;
    request.patient = patient;
    const SearchResult result = Requette(query, condition, request);
    ranking.failed = result.failed;
    ranking.error = result.error;
    ranking.rank = rowOfDiagnosis(result, expected);
    ranking.rows = static_cast<qsizetype>(result.rows.size());
    if (!result.rows.empty()) {
        ranking.first = result.rows.front().name;
    }
    return ranking;
}

QStringList andFormula(const QStringList& signs) {
    QStringList formula;
    for (const QString& sign : signs) {
        if (!formula.isEmpty()) {
            formula.append(op::And);
        }
        formula.append(sign);
    }
    return formula;
}

CaseRanking rankTypicalCase(KbQuery& query, const TypicalCase& typical) {
    return rankFormula(query, andFormula(typical.signs), {}, {typical.sex, typical.band},
                       typical.expected);
}

QList<TypicalCase> readTypicalCases(const QString& path, QList<SourceError>& errors) {
    QList<TypicalCase> cases;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append({path, 0, QStringLiteral("cannot read: ") + file.errorString()});
        return cases;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const QStringList columns = line.split(u'|');
        if (columns.size() != 4) {
            errors.append({path, i + 1,
                           QStringLiteral("a case needs four columns: sex | band | "
                                          "signs | expected pathology")});
            continue;
        }
        TypicalCase typical{
            path, i + 1, columns[0].trimmed(), columns[1].trimmed(), {}, columns[3].trimmed()};
        for (const QString& sign : columns[2].split(u';')) {
            if (!sign.trimmed().isEmpty()) {
                typical.signs.append(sign.trimmed());
            }
        }
        cases.append(typical);
    }
    return cases;
}

} // namespace symptora::kbtool
