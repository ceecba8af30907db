// What the case session asks of the windows that show it: the windows of the sign entry, the
// patient sheet dialog and where the keyboard goes. Tests give a scripted view.
#pragma once

#include "presentation/patient_choice.h"

#include <QStringList>

namespace symptora {

class CaseView {
public:
    virtual ~CaseView() = default;

    // The candidates of the Suggestion window, replaced; typedAsAbsent: the phrase denied the
    // finding, and the window says so above its list.
    virtual void showCandidates(const QStringList& candidates, bool typedAsAbsent) = 0;
    // "Suggestion", modal, on its candidates; a line accepted there comes back through
    // CaseSession::Validation_RI while it is still shown.
    virtual void runSuggestion() = 0;
    // True while the Suggestion window is shown.
    virtual bool suggestionShowing() const = 0;
    // Closes the Suggestion window as accepted.
    virtual void closeSuggestion() = 0;

    // The patient sheet dialog opened on fields, modal or not; its OK comes back through
    // CaseSession::applyPatientChoice.
    virtual void openPatientSheet(const PatientChoice& fields, bool modal) = 0;

    // The sign tab shown.
    virtual void showSignsTab() = 0;
    // The keyboard in the sign entry box.
    virtual void focusSignEntry() = 0;
    // The keyboard in the exam entry box.
    virtual void focusExamEntry() = 0;
};

} // namespace symptora
