// Patient sheets, parallel analyses and notes seen from the main window: the sheet list, the
// patient header, the analyses list and the two notes editors.
#include "core/clock.h"
#include "core/db_error.h"
#include "core/kb_query.h"
#include "core/messages.h"
#include "core/sheet_label.h"
#include "core/working_folders.h"
#include "records/analysis_store.h"
#include "records/font_chooser.h"
#include "records/notes_editor_menu.h"
#include "records/pathology_notes.h"
#include "records/patient_captions.h"
#include "records/patient_name.h"
#include "records/patient_sheet_dialog.h"
#include "records/rich_text_codec.h"
#include "records/sheet_store.h"
#include "ui/advanced_list_view.h"
#include "ui/dialog_service.h"
#include "ui/event_tap.h"
#include "ui/gradient_panel.h"
#include "ui/main_window.h"
#include "ui/sheet_list_delegate.h"
#include "ui/shell_services.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// An editable box shows text with no item selected, without telling its handlers.
void showEntry(QComboBox* box, const QString& text) {
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

} // namespace

void TForm1::connectRecords() {
    ComboBox4->setItemDelegate(new SheetListDelegate(ComboBox4));
    new EventTap(ComboBox4, [this](QEvent* event) {
        // Entering the list from another control; not the window coming back to the front.
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                ComboBox4Enter();
            }
        }
        return false;
    });
    PopupMenu_N = new NotesEditorMenu(*RichEdit_N, NotesEditorMenu::Kind::CaseNotes, *fonts_);
    PopupMenu_N_P = new NotesEditorMenu(*RichEdit_N_P, NotesEditorMenu::Kind::PathologyNotes,
                                        *fonts_, [this] { Enregistrer1Click(); });
    connect(RichEdit_N, &QTextEdit::textChanged, this, &TForm1::RichEdit_NChange);
    connect(CB_R, &QComboBox::currentIndexChanged, this, &TForm1::CB_RChange);
}

void TForm1::setFontChooser(FontChooser& fonts) {
    fonts_ = &fonts;
    PopupMenu_N->setFontChooser(fonts);
    PopupMenu_N_P->setFontChooser(fonts);
}

void TForm1::setPatientSheetDialog(TForm4* dialog) {
    patientSheet_ = dialog;
    // The clear-all command labels new working sheets with the name the dialog holds.
    patientName = dialog->Edit1->text();
    connect(dialog->Edit1, &QLineEdit::textChanged, this,
            [this](const QString& name) { patientName = name; });
}

// --- The working state: what a sheet or an analysis stores ---

WorkingState TForm1::workingState() const {
    return {patient, SCList, EC_List, JvEdit_dg->text(), Save_RichEdit(*RichEdit_N->document())};
}

void TForm1::showPatientHeader() {
    showSexInHeader(sexCaption(patient.sex));
    showAgeInHeader(ageBandCaption(patient.band));
}

void TForm1::showSexInHeader(const QString& caption) {
    Label2->setText(caption);
    Label2->adjustSize();
    if (patient.sex == u"h"_s) {
        patientHeader->setGradient(QColor(0x7575FF), QColor(0xCCCCFF));
    } else {
        patientHeader->setGradient(QColor(0xD500D5), QColor(0xFFB3FF));
    }
}

void TForm1::showAgeInHeader(const QString& caption) {
    Label4->setText(caption);
    Label4->adjustSize();
}

void TForm1::Select_dg_AListview1() {
    for (int row = 0; row < AListView1->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = AListView1->topLevelItem(row);
        if (item->text(1) == JvEdit_dg->text()) {
            AListView1->setCurrentItem(item);
            return;
        }
    }
}

// --- The patient sheet dialog ---

KbQuery& TForm1::sheetQuery() {
    return *query_;
}

void TForm1::startWorkingSheet(const QString& name) {
    Lister_Fiche();
    ComboBox4->insertItem(0, sheetLabel(name, services_.clock.now()));
    ComboBox4->setCurrentIndex(0);
}

void TForm1::setPatientSex(const QString& code, const QString& caption) {
    patient.sex = code;
    showSexInHeader(caption);
}

void TForm1::setPatientAge(const QString& code, const QString& caption) {
    patient.band = code;
    showAgeInHeader(caption);
}

void TForm1::clearWholeAnalysis() {
    SB_Effacer_tout->click();
}

void TForm1::focusSignEntry() {
    showEntryTab(SignsTab);
    CB_S->setFocus();
}

QString& TForm1::pendingSign() {
    return PendingSign;
}

void TForm1::validateSign(const QString& sign) {
    const int index = CB_S->findText(sign, Qt::MatchFixedString);
    {
        const QSignalBlocker blocker(CB_S);
        CB_S->setCurrentIndex(index);
        CB_S->setEditText(sign);
    }
    SB_Validation_S->click();
}

void TForm1::clearAnalysisList() {
    CB_R->clear();
}

void TForm1::openPatientSheet() {
    if (patientSheet_ == nullptr) {
        return;
    }
    bool completed = false;
    try {
        completed = patientSheet_->FormShow();
    } catch (const DbError& error) {
        showDatabaseError(error.message());
    }
    if (!completed) {
        services_.dialogs.execDialog(*patientSheet_);
    }
    // Whatever happened, the dialog describes the sheet on screen again: the clear-all
    // command and the working-sheet selection start from it.
    patientSheet_->describe(sheetNameOf(ComboBox4->currentText()), patient.sex, patient.band);
}

void TForm1::Label2Click() {
    openPatientSheet();
}

void TForm1::Label4Click() {
    openPatientSheet();
}

void TForm1::showPatientSheetDialog(bool modal, const QString& sex) {
    if (patientSheet_ == nullptr) {
        return;
    }
    try {
        if (patientSheet_->FormShow()) {
            return;
        }
    } catch (const DbError& error) {
        showDatabaseError(error.message());
    }
    if (modal) {
        services_.dialogs.execDialog(*patientSheet_);
        patientSheet_->checkSex(sex);
    } else {
        patientSheet_->show();
        patientSheet_->checkSex(sex);
    }
}

// --- The sheet list ---

void TForm1::Lister_Fiche() {
    QStringList labels;
    try {
        labels = SheetStore(*connection_, *query_).labels();
    } catch (const DbError& error) {
        showDatabaseError(error.message());
    }
    ComboBox4->clear();
    ComboBox4->addItems(labels);
}

void TForm1::renameWorkingSheetToNow() {
    ComboBox4->setItemText(
        0, sheetLabel(sheetNameOf(ComboBox4->currentText()), services_.clock.now()));
    ComboBox4->setCurrentIndex(0);
}

void TForm1::ComboBox4Select() {
    if (ComboBox4->currentIndex() >= 1) {
        Affiche_saved_diagnostic_parallele();
        if (CB_R->count() > 0) {
            CB_R->setCurrentIndex(CB_R->count() - 1);
            CB_RSelect();
        } else {
            std::optional<StoredSheet> sheet;
            try {
                sheet = SheetStore(*connection_, *query_).read(ComboBox4->currentText());
            } catch (const DbError& error) {
                showDatabaseError(error.message());
            }
            if (sheet) {
                restoreState(sheet->state, true);
            }
        }
    } else if (ComboBox4->currentIndex() == 0) {
        PendingSign.clear();
        if (patientSheet_ != nullptr) {
            patientSheet_->Button1Click();
        }
        RichEdit_N->clear();
    }
    applySignButtons();
    if (!SCList.isEmpty()) {
        Select_dg_AListview1();
    }
}

void TForm1::ComboBox4Enter() {
    if (ComboBox4->currentIndex() != 0 || SCList.isEmpty()) {
        return;
    }
    if (confirm(Messages_Symptora().Msg_Enregistrer_Fiche)) {
        enregistrerFiche();
    } else {
        SB_Effacer_tout->click();
    }
}

void TForm1::enregistrerFiche() {
    if (SCList.isEmpty() && EC_List.isEmpty()) {
        inform(Messages_Symptora().Msg_Recherche_Requise);
        return;
    }
    const bool workingSheet = ComboBox4->currentIndex() == 0;
    const bool inAnalyses = CB_R->count() > 0;
    const SheetSaving saving{ComboBox4->currentText(), workingSheet,
                             inAnalyses ? CB_R->currentText() : QString(), inAnalyses,
                             workingState()};
    try {
        SheetStore(*connection_, *query_).save(saving);
    } catch (const DbError& error) {
        showDatabaseError(error.message());
        return;
    }
    if (!workingSheet) {
        return;
    }
    // The saved sheet moves to item 1 and reopens; a fresh working sheet takes item 0.
    Lister_Fiche();
    setDialogName(QString::fromUtf16(kUnnamedPatient));
    ComboBox4->insertItem(0,
                          sheetLabel(QString::fromUtf16(kUnnamedPatient), services_.clock.now()));
    ComboBox4->setCurrentIndex(0);
    SB_Effacer_tout->click();
    ComboBox4->setCurrentIndex(1);
    ComboBox4Select();
}

void TForm1::supprimerFiche() {
    const MessageTable& messages = Messages_Symptora();
    if (SCList.isEmpty()) {
        inform(messages.Msg_Fiche_Non_Enregistree);
        return;
    }
    if (services_.dialogs.showMessage(this,
                                      confirmationBox(messages.Msg_Supprimer_Fiche,
                                                      MessageButton::Ok | MessageButton::Cancel)) !=
        MessageButton::Ok) {
        return;
    }
    try {
        if (!SheetStore(*connection_, *query_).remove(ComboBox4->currentText())) {
            services_.dialogs.showMessage(this, warningBox(messages.Msg_Fiche_Non_Enregistree));
            return;
        }
    } catch (const DbError& error) {
        showDatabaseError(error.message());
        return;
    }
    Lister_Fiche();
    resetDialogToNewPatient();
    ComboBox4->insertItem(0,
                          sheetLabel(QString::fromUtf16(kUnnamedPatient), services_.clock.now()));
    ComboBox4->setCurrentIndex(0);
    SB_Effacer_tout->click();
    ComboBox4->setCurrentIndex(0);
    ComboBox4Select();
    showEntryTab(SignsTab);
}

void TForm1::supprimerTout() {
    const MessageTable& messages = Messages_Symptora();
    if (ComboBox4->count() <= 1) {
        inform(messages.Msg_Aucune_Fiche);
        return;
    }
    if (services_.dialogs.showMessage(this,
                                      confirmationBox(messages.Msg_Supprimer_Toutes,
                                                      MessageButton::Ok | MessageButton::Cancel)) !=
        MessageButton::Ok) {
        return;
    }
    try {
        SheetStore(*connection_, *query_).removeAll();
    } catch (const DbError& error) {
        showDatabaseError(error.message());
        return;
    }
    resetDialogToNewPatient();
    SB_Effacer_tout->click();
    ComboBox4->setCurrentIndex(0);
    ComboBox4Select();
    showEntryTab(SignsTab);
    CB_S->setFocus();
}

void TForm1::setDialogName(const QString& name) {
    if (patientSheet_ != nullptr) {
        patientSheet_->Edit1->setText(name);
    }
}

void TForm1::resetDialogToNewPatient() {
    setDialogName(QString::fromUtf16(kUnnamedPatient));
    // Only the header's captions: the next working sheet takes the dialog's sex and band.
    Label2->setText(sexCaption(u"f"_s));
    Label2->adjustSize();
    showAgeInHeader(ageBandCaption(QString()));
}

// --- Parallel analyses ---

void TForm1::Add_Analyse(const QString& Signe) {
    QString name = analysisName(Signe);
    // Two analyses of one sheet never share a name: saving one would overwrite the other.
    for (int copy = 2; CB_R->findText(name, Qt::MatchExactly) >= 0; ++copy) {
        name = analysisName(Signe) + u" (%1)"_s.arg(copy);
    }
    CB_R->addItem(name);
    try {
        AnalysisStore(*query_).add(ComboBox4->currentText(), name, workingState());
    } catch (const DbError& error) {
        showDatabaseError(error.message());
    }
}

void TForm1::Save_diagnostics_parallele(bool Save_dg) {
    if (CB_R->count() == 0 || CB_R->currentIndex() < 0) {
        return;
    }
    try {
        AnalysisStore(*query_).save(ComboBox4->currentText(), CB_R->currentText(), workingState(),
                                    Save_dg);
    } catch (const DbError& error) {
        showDatabaseError(error.message());
    }
}

void TForm1::Affiche_saved_diagnostic_parallele() {
    QStringList names;
    try {
        names = AnalysisStore(*query_).savedNames(ComboBox4->currentText());
    } catch (const DbError& error) {
        showDatabaseError(error.message());
    }
    CB_R->clear();
    CB_R->addItems(names);
}

void TForm1::CB_RChange(int index) {
    const auto& [sheet, name] = shownAnalysis_;
    if (index >= 0 && !name.isEmpty() && sheet == ComboBox4->currentText() &&
        name != CB_R->itemText(index)) {
        // The case on screen is still the analysis left: notes typed since its last search
        // stay with it.
        try {
            AnalysisStore(*query_).save(sheet, name, workingState(), false);
        } catch (const DbError& error) {
            showDatabaseError(error.message());
        }
    }
    shownAnalysis_ = {ComboBox4->currentText(), index >= 0 ? CB_R->itemText(index) : QString()};
}

std::optional<WorkingState> TForm1::readCurrentAnalysis() {
    try {
        return AnalysisStore(*query_).read(ComboBox4->currentText(), CB_R->currentText());
    } catch (const DbError& error) {
        showDatabaseError(error.message());
    }
    return std::nullopt;
}

void TForm1::CB_RSelect() {
    keepDiagnosis = true;
    if (const std::optional<WorkingState> state = readCurrentAnalysis()) {
        restoreState(*state, true);
        applySignButtons();
    }
}

void TForm1::CB_R_Select() {
    if (const std::optional<WorkingState> state = readCurrentAnalysis()) {
        restoreState(*state, false);
        applySignButtons();
    }
}

void TForm1::restoreState(const WorkingState& state, bool wholeState) {
    if (wholeState) {
        if (!state.patient.sex.isEmpty()) {
            patient.sex = state.patient.sex.left(1);
        }
        patient.band = state.patient.band;
        JvEdit_dg->setText(state.diagnosis);
        keepDiagnosis = true;
    }
    SCList = state.signs;
    EC_List = state.exams;
    Open_RichEdit(*RichEdit_N->document(), state.notes);
    redrawSigns();
    redrawExams();
    showEntry(CB_S, QString());
    showEntry(CB_E, QString());
    runSearch(wholeState ? SearchMode::List : SearchMode::Context);
    showPatientHeader();
}

void TForm1::SpeedButton7Click() {
    const int selected = CB_R->currentIndex();
    if (selected < 0) {
        return;
    }
    const QString sheet = ComboBox4->currentText();
    try {
        if (CB_R->count() == 2) {
            // The other analysis becomes the sheet's whole case.
            CB_R->removeItem(selected);
            CB_R->setCurrentIndex(0);
            CB_RSelect();
            // A saved sheet whose content lived in its analyses keeps the case in its own
            // row, or it would reopen empty.
            SheetStore(*connection_, *query_).dissolveInto(sheet, workingState());
            CB_R->clear();
        } else if (CB_R->count() >= 3) {
            AnalysisStore(*query_).remove(sheet, CB_R->currentText());
            CB_R->removeItem(selected);
            CB_R->setCurrentIndex(0);
            CB_RSelect();
        } else {
            // The only analysis goes; an empty case stays.
            AnalysisStore(*query_).remove(sheet, CB_R->currentText());
            CB_R->clear();
            Effacer_tout_dp();
        }
    } catch (const DbError& error) {
        showDatabaseError(error.message());
    }
}

// --- Notes ---

void TForm1::RichEdit_NChange() {
    Entree_Edition->setTabText(NotesTab,
                               RichEdit_N->document()->isEmpty() ? u"Notes"_s : u"Notes *"_s);
}

void TForm1::Enregistrer1Click() {
    if (ComboBox7->currentIndex() < 0) {
        return;
    }
    const std::optional<QString> path =
        pathologyNotesPath(services_.documentsFolder, ComboBox7->currentText());
    if (!path) {
        return;
    }
    Symptora_directory(services_.documentsFolder, QString::fromUtf16(kNotesFolder));
    QString error;
    if (!savePathologyNotes(*path, *RichEdit_N_P->document(), &error)) {
        services_.dialogs.showMessage(this, errorBox(error));
    }
}

} // namespace symptora
