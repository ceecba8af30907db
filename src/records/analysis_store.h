// The parallel analyses of the patient sheets (table diagnostics_parallele), found by the
// sheet's label and the analysis's name, both always bound.
#pragma once

#include "core/kb_query.h"
#include "records/working_state.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace symptora {

class KbConnection;

// "Analyse Parallèle " followed by the bracketed entry, e.g. "[Fièvre]".
QString analysisName(const QString& bracketedEntry);

// Every method throws DbError.
class AnalysisStore {
public:
    explicit AnalysisStore(KbConnection& connection) : query_(connection) {}

    // A provisional row for the sheet: patient, formula and notes; no retained diagnosis.
    void add(const QString& sheet, const QString& name, const WorkingState& state);

    // Rewrites the row's patient, formula and notes, and its retained diagnosis when
    // withDiagnosis. Returns false when the sheet has no such analysis.
    bool save(const QString& sheet, const QString& name, const WorkingState& state,
              bool withDiagnosis);

    // Every analysis of the sheet becomes saved: it outlives the program's close.
    void markSaved(const QString& sheet);

    // Names of the sheet's saved analyses, in the order they were added.
    QStringList savedNames(const QString& sheet);

    // The stored state of one analysis; nothing when the sheet has no such analysis.
    std::optional<WorkingState> read(const QString& sheet, const QString& name);

    void remove(const QString& sheet, const QString& name);
    // Every analysis of the sheet, saved or not.
    void removeSheet(const QString& sheet);
    // The saved analyses of the sheet.
    void removeSavedOfSheet(const QString& sheet);
    // Every analysis of every sheet.
    void removeAll();
    // The analyses that no saved sheet owns: what closing the program leaves out.
    void removeProvisional();

private:
    KbQuery query_;
};

} // namespace symptora
