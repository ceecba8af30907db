// The interrogation mode and the learning dialog, opened from the main window.
#include "presentation/case_session.h"
#include "ui/dialog_service.h"
#include "ui/interrogation_window.h"
#include "ui/interrogation_windows.h"
#include "ui/learning_dialog.h"
#include "ui/main_window.h"
#include "ui/shell_services.h"
#include "ui/single_diagnosis_window.h"

namespace symptora {

// Creates the interrogation windows and the learning dialog once, with the main window as parent,
// and opens them on a button press. connectReasoning must run before either handler, since both
// dereference what it creates.
void TForm1::connectReasoning() {
    Form9 = new TForm9(this);
    Form14 = new TForm14(this);
    Apprentissage_Form = new TApprentissage_Form(this);
}

void TForm1::SB_InterrogatoireClick() {
    // This object lives on the stack, so the session may use it only during the call.
    InterrogationWindows windows(*this, *Form9, *Form14, services_.dialogs);
    session_->SB_Interrogatoire(windows);
}

void TForm1::SpeedButton1Click() {
    if (!session_->learningMayOpen()) {
        return;
    }
    if (services_.dialogs.execDialog(*Apprentissage_Form) == QDialog::Accepted) {
        // Reached only after acceptance; cancelling teaches the session nothing.
        session_->Apprendre(Apprentissage_Form->right(), Apprentissage_Form->level());
    }
}

} // namespace symptora
