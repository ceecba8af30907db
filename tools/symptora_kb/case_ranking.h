// Ranking a case the way the physician's search does: the formula in prevalence mode, the
// place of the expected pathology in the list.
#pragma once

#include "kb_source.h"
#include "search/patient_context.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace symptora {
class KbQuery;
}

namespace symptora {
class DataRows;
}

namespace symptora::kbtool {

struct CaseRanking {
    bool failed = false; // the search itself failed: error says why
    QString error;
    int rank = -1;      // 0 for the first row, -1 when the expected pathology is not listed
    QString found;      // the expected pathology at that rank
    // Its place in the list followed by the near misses (with a kept table only), -1 when
    // it is in neither.
    int rankWithNearMisses = -1;
    qsizetype rows = 0; // how many diagnoses the formula evokes
    QString first;      // the first diagnosis, empty when there is none
};

// Runs a sign formula and an exam formula for the patient in list mode, sorted by prevalence.
// rows: the Data table read once for many cases, or none.
CaseRanking rankFormula(KbQuery& query, QStringList signs, const QStringList& exams,
                        const PatientContext& patient, const QString& expected,
                        DataRows* rows = nullptr);
// The same, ranked by the best placed of several expected pathologies (first names it).
CaseRanking rankFormula(KbQuery& query, QStringList signs, const QStringList& exams,
                        const PatientContext& patient, const QStringList& expected,
                        DataRows* rows = nullptr);

// The signs of a typical case joined by "and".
QStringList andFormula(const QStringList& signs);

CaseRanking rankTypicalCase(KbQuery& query, const TypicalCase& typical, DataRows* rows = nullptr);

// Reads one file of typical cases ("sex | band | sign; sign | expected pathology" a line).
QList<TypicalCase> readTypicalCases(const QString& path, QList<SourceError>& errors);

} // namespace symptora::kbtool
