// The search: runs a condition over Data, scores and ranks the evoked diagnoses, and gathers
// the signs and exams that the entry boxes offer next.
#pragma once

#include "search/patient_context.h"
#include "search/search_mode.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace symptora {

class DataRows;
class KbQuery;
class LearningList;
class SignHierarchy;
struct Condition;

struct SearchRequest {
    SearchMode mode = SearchMode::List;
    SortCriterion sort = SortCriterion::Prevalence;
    QStringList scList; // the window's sign formula (scores, and signs no longer offered)
    QStringList ecList; // the window's exam formula
    PatientContext patient;
    const LearningList* learning = nullptr; // none: no learned adjustment
    // The Data table read once for the whole run; none: the selected rows are read at each
    // search (same result, slower).
    DataRows* rows = nullptr;
    // The generic forms and context signs to search with when no table is kept (a kept table
    // brings its own); none: the formula is translated exactly as typed.
    const SignHierarchy* hierarchy = nullptr;
    // Also look for the near misses (list mode with a kept table only).
    bool nearMisses = false;
};

struct DiagnosisRow {
    QString percentage; // column 0: "99" for the best, then score x 99 / best score
    QString name;       // column 1: Data.P
    qint64 score = 0;
    bool urgent = false; // a diagnosis that must not be missed
};

// A pathology that one asserted entry of the formula left out ("Diagnostics proches").
struct NearMiss {
    QString percentage; // score x 99 / the best score of the main list (or of the near misses)
    QString name;
    QString missing; // the entry it does not satisfy ("Sans")
    bool missingIsExam = false;
    int missingElement = -1; // the entry's position in its formula
    qint64 score = 0;        // as if that entry were ignored
    bool urgent = false;
};

struct SearchResult {
    // True when the statement was rejected or a computation failed (a division by zero, a
    // value that is not a whole number, a score beyond 64 bits). rows is then empty, the
    // context lists hold what was gathered before the failure and the tab titles are empty:
    // the entry boxes keep the items of the last successful search.
    bool failed = false;
    // The database rejected the statement: the formula is incomplete. A failure of the file
    // itself (damaged, locked...) leaves this false, with its sentence in error.
    bool rejected = false;
    QString error;

    std::vector<DiagnosisRow> rows;   // ranked, best first; empty in context mode
    QString diagnosisTitle;           // the title of column 1
    std::vector<NearMiss> nearMisses; // best first, when asked for
    // The base predates the urgency mark, generic forms and context signs (kept table only).
    bool predatesHierarchy = false;

    QStringList contextSigns;       // ContextSigns: items of CB_S and CB_S_L
    QStringList contextExams;       // ContextExams: items of CB_E and CB_E_L
    QStringList contextExamResults; // ContextExamResults

    QString signTabTitle; // "Signes cliniques / Symptômes (n)", " *" when the signs evoke rows
    QString examTabTitle; // "Examens complémentaires (n)", " *" likewise
};

// The title of the diagnosis list's column 1 before any search and after a failed one.
QString defaultDiagnosisTitle();
// The title of column 0 for the sort criterion: "%" or "0,".
QString scoreColumnTitle(SortCriterion sort);

// Requette: selects the pathologies of Data that satisfy formule (built by FormuleReq),
// by prevalence descending, and fills the result. Database errors are caught and reported in
// the result; the window shows the result and keeps the retained diagnosis if it must.
SearchResult Requette(KbQuery& query, const Condition& formule, const SearchRequest& request);

// The index of the first row named exactly name, or -1.
int rowOfDiagnosis(const SearchResult& result, const QString& name);

// The number of rows marked urgent.
qsizetype urgentCount(const std::vector<DiagnosisRow>& rows);

} // namespace symptora
