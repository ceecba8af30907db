// What the patient sheet dialog asks of the main window when it starts a working sheet.
#pragma once

#include <QString>

namespace symptora {

class KbQuery;

class PatientSheetHost {
public:
    virtual ~PatientSheetHost() = default;

    // The shared query, through which the dialog reads the patient handed in from outside.
    virtual KbQuery& sheetQuery() = 0;
    // The sheet list afresh, with the working label of name (started now) first and selected.
    virtual void startWorkingSheet(const QString& name) = 0;
    // The sex code ("h", "f"), its caption in the patient header and the header's gradient.
    virtual void setPatientSex(const QString& code, const QString& caption) = 0;
    // The age band code ("1", "2", "3", empty) and its caption in the patient header.
    virtual void setPatientAge(const QString& code, const QString& caption) = 0;
    // The clear-all command ("Effacer tout").
    virtual void clearWholeAnalysis() = 0;
    // The sign tab shown, the focus in the sign entry box.
    virtual void focusSignEntry() = 0;
    // The sign waiting for a new sheet (PendingSign); empty when none.
    virtual QString& pendingSign() = 0;
    // Puts sign in the sign entry box and presses "Valider".
    virtual void validateSign(const QString& sign) = 0;
    // Empties the list of parallel analyses.
    virtual void clearAnalysisList() = 0;
};

} // namespace symptora
