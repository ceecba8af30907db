// Patient sheets, parallel analyses and notes seen from the main window: the sheet list, the
// patient header, the analyses list and the two notes editors.
#include "presentation/case_session.h"
#include "presentation/pathology_documentation.h"
#include "ui/dialog_service.h"
#include "ui/event_tap.h"
#include "ui/main_window.h"
#include "ui/notes_editor_menu.h"
#include "ui/patient_sheet_dialog.h"
#include "ui/sheet_list_delegate.h"
#include "ui/shell_services.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QTabWidget>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace symptora {

// Ties the sheet list, the patient sheet, the analyses and the notes to the session: handlers pass
// the user's choice on, and the session decides what follows. connectRecords dereferences fonts_
// and creates the two notes menus, so fonts_ must be set before it, and setFontChooser can run
// only after it. The patient sheet dialog arrives separately through setPatientSheetDialog.
void TForm1::connectRecords() {
    ComboBox4->setItemDelegate(new SheetListDelegate(ComboBox4));
    taps_.push_back(new EventTap(ComboBox4, [this](QEvent* event) {
        // Entering the list from another control; not the window coming back to the front.
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                session_->ComboBox4Enter();
            }
        }
        // The tap only watches; the event still goes on to the box.
        return false;
    }));
    PopupMenu_N = new NotesEditorMenu(*RichEdit_N, NotesEditorMenu::Kind::CaseNotes, *fonts_);
    PopupMenu_N_P = new NotesEditorMenu(*RichEdit_N_P, NotesEditorMenu::Kind::PathologyNotes,
                                        *fonts_, [this] { Enregistrer1Click(); });
    connect(RichEdit_N, &QTextEdit::textChanged, this, &TForm1::RichEdit_NChange);
    connect(ComboBox4, &QComboBox::activated, this, &TForm1::ComboBox4Select);
    // currentIndexChanged also reports changes made by code, while activated comes only from the
    // user. showItems blocks both when it repaints the box.
    connect(CB_R, &QComboBox::currentIndexChanged, this,
            [this](int index) { session_->setCurrentAnalysis(index); });
    connect(CB_R, &QComboBox::activated, this,
            [this](int index) { session_->selectAnalysis(index); });
}

// Only the address is kept, so the chooser must outlive the window's use of it.
void TForm1::setFontChooser(FontChooser& fonts) {
    fonts_ = &fonts;
    PopupMenu_N->setFontChooser(fonts);
    PopupMenu_N_P->setFontChooser(fonts);
}

void TForm1::setPatientSheetDialog(TForm4* dialog) {
    patientSheet_ = dialog;
    dialog->setChoice(session_->sheetPatient());
    dialog->onChosen = [this](const PatientChoice& choice) {
        return session_->applyPatientChoice(choice);
    };
    // Closing the sheet without a choice drops the sign that was waiting for it.
    connect(dialog, &QDialog::rejected, session_.get(), &CaseSession::forgetPendingSign);
}

// Does nothing until a dialog has been set. A modal sheet returns after the user closes it, a
// non-modal one at once.
void TForm1::openPatientSheet(const PatientChoice& fields, bool modal) {
    if (patientSheet_ == nullptr) {
        return;
    }
    patientSheet_->setChoice(fields);
    if (modal) {
        services_.dialogs.execDialog(*patientSheet_);
    } else {
        patientSheet_->show();
    }
}

void TForm1::Label2Click() {
    session_->openPatientSheet();
}

void TForm1::Label4Click() {
    session_->openPatientSheet();
}

void TForm1::ComboBox4Select() {
    session_->selectSheet(ComboBox4->currentIndex());
}

void TForm1::RichEdit_NChange() {
    // The asterisk shows from any other tab that the case has notes; it goes when the document is
    // empty.
    Entree_Edition->setTabText(NotesTab,
                               RichEdit_N->document()->isEmpty() ? u"Notes"_s : u"Notes *"_s);
}

void TForm1::Enregistrer1Click() {
    // An index of -1 means no pathology is selected, so nothing is saved.
    if (ComboBox7->currentIndex() < 0) {
        return;
    }
    // The notes go to the file of the pathology they were loaded for.
    session_->documentation().saveNotes();
}

} // namespace symptora
