/*
 * Carries out requests for questions and lists on the real windows. The two ask functions fill a
 * reused dialog, run it through dialogs_ and turn its integer result into an enum; the other two
 * work on controls of the main window.
 */
#include "ui/interrogation_windows.h"

#include "ui/dialog_service.h"
#include "ui/interrogation_window.h"
#include "ui/main_window.h"
#include "ui/single_diagnosis_window.h"

#include <QComboBox>
#include <QTabWidget>

namespace symptora {

void InterrogationWindows::closeSignList() {
    main_.CB_S_L->hidePopup();
}

SignAnswer InterrogationWindows::askSign(const QString& hypothesis, const QString& sign) {
    // Filled before it runs, or the previous question would show.
    question_.ask(hypothesis, sign);
    const int code = dialogs_.execDialog(question_);
    switch (code) {
    case static_cast<int>(SignAnswer::Yes):
    case static_cast<int>(SignAnswer::No):
    case static_cast<int>(SignAnswer::Ignore):
    case static_cast<int>(SignAnswer::Reject):
        return static_cast<SignAnswer>(code);
    default:
        // Escape, or any other way out of the window, stops the questioning.
        return SignAnswer::Stop;
    }
}

SingleDiagnosisAnswer InterrogationWindows::askSingleDiagnosis(const QString& diagnosis) {
    single_.showDiagnosis(diagnosis);
    // Only the exact Continue code goes on; closing the window in another way counts as Finish.
    return dialogs_.execDialog(single_) == static_cast<int>(SingleDiagnosisAnswer::Continue)
               ? SingleDiagnosisAnswer::Continue
               : SingleDiagnosisAnswer::Finish;
}

void InterrogationWindows::showExams(ExamDropDown list) {
    // The tab is brought forward before the list drops down.
    main_.Entree_Edition->setCurrentIndex(TForm1::ExamsTab);
    (list == ExamDropDown::ExamList ? main_.CB_E_L : main_.CB_E)->showPopup();
}

} // namespace symptora
