// The saved patient sheets (table Fiche), found by their label, always bound.
#pragma once

#include "core/kb_query.h"
#include "records/working_state.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace symptora {

class KbConnection;

struct StoredSheet {
    WorkingState state;      // empty when the content lives in the analyses
    bool inAnalyses = false; // AP
};

// What "Enregistrer Fiche" writes.
struct SheetSaving {
    QString label;           // the text of the sheet list
    bool newSheet = false;   // the working sheet: a row is added
    QString currentAnalysis; // the analysis shown (CB_R), empty when none
    bool inAnalyses = false; // the sheet has analyses: they hold its content
    WorkingState state;
};

// Every method throws DbError; a method that writes leaves the file as it was when it throws.
class SheetStore {
public:
    // Each store reads and writes through a statement of its own: no caller's rows are lost.
    explicit SheetStore(KbConnection& connection) : connection_(connection), query_(connection) {}

    // The labels of the saved sheets, newest first.
    QStringList labels();

    std::optional<StoredSheet> read(const QString& label);

    // In one transaction: the sheet's analyses become saved, the current analysis takes the
    // working state with its retained diagnosis, and the sheet's row is added or rewritten
    // (added too when a reopened sheet has lost its row, so that nothing shown is lost).
    void save(const SheetSaving& saving);

    // Deletes the sheet's row and its saved analyses. Returns false, changing nothing, when
    // the sheet has no row.
    bool remove(const QString& label);

    // In one transaction: every analysis of the sheet is deleted and, when its saved row
    // kept its content in them, state becomes that row's content.
    void dissolveInto(const QString& label, const WorkingState& state);

    // Every sheet and every analysis, saved or not.
    void removeAll();

private:
    std::optional<qint64> rowOf(const QString& label);
    void writeRow(const QString& label, std::optional<qint64> row, const WorkingState& content,
                  bool inAnalyses);

    KbConnection& connection_;
    KbQuery query_;
};

} // namespace symptora
