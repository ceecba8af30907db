// Entering the formula: the sign and exam boxes and their keys, the formula buttons, the
// free-text recognition with the Suggestion window, and the exam search window.
#include "core/clock.h"
#include "core/db_error.h"
#include "core/kb_query.h"
#include "core/messages.h"
#include "core/sheet_label.h"
#include "reasoning/entry_choice.h"
#include "reasoning/entry_restrictions.h"
#include "reasoning/sign_recognition.h"
#include "search/formula.h"
#include "search/formula_commands.h"
#include "ui/advanced_list_view.h"
#include "ui/dialog_service.h"
#include "ui/event_tap.h"
#include "ui/exam_search_window.h"
#include "ui/free_text_window.h"
#include "ui/main_window.h"
#include "ui/shell_services.h"
#include "ui/suggestion_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

const QColor kFocusedSignEntry(0x9DFF9D);
const QColor kNotesPaper(0xFFFFC4);

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    items.reserve(box->count());
    for (int i = 0; i < box->count(); ++i) {
        items.append(box->itemText(i));
    }
    return items;
}

bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

void setPaper(QComboBox* box, const QColor& paper, const QColor& ink) {
    for (QWidget* widget : {static_cast<QWidget*>(box), static_cast<QWidget*>(box->lineEdit())}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, paper);
        palette.setColor(QPalette::Text, ink);
        widget->setPalette(palette);
    }
}

// An editable box shows text, with the item at index selected (-1: none), the caret kept.
void showText(QComboBox* box, int index, const QString& text) {
    const QSignalBlocker blocker(box);
    const int caret = box->lineEdit()->cursorPosition();
    box->setCurrentIndex(index);
    box->setEditText(text);
    box->lineEdit()->setCursorPosition(caret);
}

// A deletion key is delivered at once, so that deleting marks the edit it causes and no other.
bool deliverDeletion(QComboBox* box, QEvent* event, bool& deleting) {
    if (!deleting) {
        return false;
    }
    static_cast<QObject*>(box)->event(event);
    deleting = false;
    return true;
}

void emptyBox(QComboBox* box) {
    showText(box, -1, QString());
}

// Inline completion of the typed beginning: the first item that begins with it, the rest of
// the item selected so that typing on replaces it. A deletion only selects an item that the
// text names exactly. Returns the index of the item selected.
int complete(QComboBox* box, const QString& typed, bool deleting) {
    const QStringList items = itemsOf(box);
    if (!deleting) {
        const auto index = static_cast<int>(completionIndex(items, typed));
        if (index >= 0) {
            const QSignalBlocker blocker(box);
            box->setCurrentIndex(index);
            box->setEditText(items.at(index));
            box->lineEdit()->setSelection(static_cast<int>(typed.size()),
                                          static_cast<int>(items.at(index).size() - typed.size()));
            return index;
        }
    }
    const auto exact = static_cast<int>(indexOfIgnoringCase(items, typed));
    showText(box, exact, typed);
    return exact;
}

} // namespace

void TForm1::connectSearchAndEntry() {
    Form44 = new TForm44(this);
    Form12 = new TForm12(this);
    Form16 = new TForm16(this);
    Form44->onInterpret = [this](const QString& text) {
        showText(CB_S, CB_S->currentIndex(), text);
        SB_Validation_S->click();
    };
    Form12->onAccept = [this] { Validation_RI(); };
    Form16->recognise = [this](const QString& text) { return recogniseExam(text); };
    Form16->onValidate = [this](const QString& entry) { validateFoundExam(entry); };

    // The sign entry box and its mirror list.
    CB_S->setCompleter(nullptr);
    connect(CB_S->lineEdit(), &QLineEdit::textEdited, this, &TForm1::signTextEdited);
    connect(CB_S, &QComboBox::activated, this, &TForm1::CB_SSelect);
    new EventTap(CB_S, [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            bool handled = false;
            signEntryKey(static_cast<QKeyEvent*>(event), handled);
            return handled || deliverDeletion(CB_S, event, deletingInSignBox_);
        }
        case QEvent::FocusIn:
            setPaper(CB_S, kFocusedSignEntry, Qt::black);
            return false;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                // The look's own colours, dark ones included.
                const QPalette look = QApplication::palette();
                setPaper(CB_S, look.color(QPalette::Base), look.color(QPalette::Text));
            }
            return false;
        default:
            return false;
        }
    });
    new EventTap(CB_S->lineEdit(), [this](QEvent* event) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            SB_Validation_S->click();
            return true;
        }
        return false;
    });
    connect(CB_S_L, &QComboBox::activated, this, &TForm1::CB_S_LSelect);
    connect(CB_S_L, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            showText(CB_S, index, CB_S->itemText(index));
        }
    });
    new EventTap(CB_S_L, [this](QEvent* event) {
        if (event->type() == QEvent::FocusIn) {
            const QSignalBlocker blocker(CB_S_L);
            CB_S_L->setCurrentIndex(CB_S->currentIndex());
        }
        return false;
    });

    // The exam boxes.
    CB_E->setCompleter(nullptr);
    connect(CB_E->lineEdit(), &QLineEdit::textEdited, this, &TForm1::examTextEdited);
    connect(CB_E, &QComboBox::activated, this, &TForm1::CB_ESelect);
    new EventTap(CB_E, [this](QEvent* event) {
        if (event->type() == QEvent::KeyPress) {
            bool handled = false;
            examEntryKey(static_cast<QKeyEvent*>(event), handled);
            return handled || deliverDeletion(CB_E, event, deletingInExamBox_);
        }
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Only an offered examination stays in the box.
            const int index = CB_E->currentIndex();
            showText(CB_E, index, index >= 0 ? CB_E->itemText(index) : QString());
        }
        return false;
    });
    connect(CB_E_L, &QComboBox::activated, this, &TForm1::CB_E_LSelect);
    new EventTap(CB_E_L, [this](QEvent* event) {
        if (event->type() == QEvent::FocusIn) {
            const QSignalBlocker blocker(CB_E_L);
            CB_E_L->setCurrentIndex(CB_E->currentIndex());
        }
        return false;
    });
    connect(CB_ER, &QComboBox::activated, this, &TForm1::CB_ERSelect);
    new EventTap(CB_ER, [this](QEvent* event) {
        if (event->type() == QEvent::KeyPress) {
            bool handled = false;
            examResultKey(static_cast<QKeyEvent*>(event), handled);
            return handled;
        }
        return false;
    });

    // The evoked diagnoses.
    AListView1->setOnColumnClick(
        [this](TAdvancedListView&, int column) { diagnosisColumnClicked(column); });
    connect(AListView1, &QTreeWidget::itemClicked, this, &TForm1::diagnosisClicked);
    connect(AListView1, &QTreeWidget::itemDoubleClicked, this, &TForm1::diagnosisChosen);
    connect(AListView1, &QTreeWidget::itemSelectionChanged, this,
            &TForm1::diagnosisSelectionChanged);
    new EventTap(AListView1, [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (isEnter(static_cast<QKeyEvent*>(event))) {
                diagnosisChosen();
                return true;
            }
            return false;
        case QEvent::FocusIn:
            diagnosisListEntered();
            return false;
        case QEvent::FocusOut:
            diagnosisListLeft();
            return false;
        default:
            return false;
        }
    });
}

// --- Messages ---

bool TForm1::confirm(const QString& text) {
    return services_.dialogs.showMessage(this, confirmationBox(text)) == MessageButton::Yes;
}

void TForm1::inform(const QString& text) {
    services_.dialogs.showMessage(isVisible() ? this : nullptr, plainBox(text));
}

// --- The sign entry box ---

bool TForm1::signSelected() const {
    return CB_S->currentIndex() >= 0;
}

void TForm1::signTextEdited(const QString& text) {
    const bool deleting = deletingInSignBox_;
    deletingInSignBox_ = false;
    complete(CB_S, text, deleting);
    CB_SChange(CB_S->currentText());
}

void TForm1::CB_SChange(const QString& text) {
    if (!signSelected()) {
        CB_S_L->hidePopup();
        if (!SkipFreeEntryOnce && !text.isEmpty() && text != op::Open && text != op::Close) {
            openFreeText();
        }
    }
    SkipFreeEntryOnce = false;
    SB_Web_S->setEnabled(!text.isEmpty() && containsIgnoringCase(itemsOf(CB_S), text));
    if (text == op::Open || (text == op::Close && !SCList.isEmpty())) {
        AddSC(SCList, text, itemsOf(CB_S));
        redrawSigns();
        runSearch(SearchMode::List);
        emptyBox(CB_S);
    }
    if (text == op::Close) {
        emptyBox(CB_S);
    }
}

void TForm1::signEntryKey(QKeyEvent* event, bool& handled) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SB_Validation_S->click();
        handled = true;
        break;
    case Qt::Key_Escape:
        SB_Effacer_tout->click();
        handled = true;
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Deleting characters never opens the free-text window.
        SkipFreeEntryOnce = true;
        deletingInSignBox_ = true;
        if (CB_S->currentText().isEmpty()) {
            SkipFreeEntryOnce = false;
            deletingInSignBox_ = false;
            if (event->key() == Qt::Key_Backspace) {
                SB_Supprimer_S->click();
                handled = true;
            }
        }
        break;
    default:
        break;
    }
}

void TForm1::CB_SSelect(int index) {
    {
        const QSignalBlocker blocker(CB_S_L);
        CB_S_L->setCurrentIndex(index);
    }
    CB_S_L->showPopup();
    const QString text = CB_S->currentText();
    SB_Web_S->setEnabled(!text.isEmpty() && containsIgnoringCase(itemsOf(CB_S), text));
}

void TForm1::CB_S_LSelect(int index) {
    showText(CB_S, index, index >= 0 ? CB_S->itemText(index) : QString());
    CB_S->setFocus();
    const QString text = CB_S->currentText();
    SB_Web_S->setEnabled(!text.isEmpty() && containsIgnoringCase(itemsOf(CB_S), text));
}

void TForm1::openFreeText() {
    Form44->setEntry(CB_S->currentText());
    services_.dialogs.execDialog(*Form44);
}

// --- Formula commands of the sign tab ---

void TForm1::SB_Validation_SClick() {
    CB_S_L->hidePopup();
    const QString text = CB_S->currentText();
    switch (symptora::Valider_S(SCList, text, itemsOf(CB_S))) {
    case SignValidation::Nothing:
        break;
    case SignValidation::AlreadySelected:
        inform(Messages_Symptora().Msg_Entree_Deja_Selectionnee);
        emptyBox(CB_S);
        break;
    case SignValidation::Recognise:
        recogniseSign(text);
        break;
    case SignValidation::Added:
        redrawSigns();
        emptyBox(CB_S);
        SB_Web_S->setEnabled(false);
        runSearch(SearchMode::List);
        SB_NOT_S->setEnabled(true);
        SB_OR_S->setEnabled(true);
        SB_P_F->setEnabled(true);
        break;
    }
    SB_Web_S->setEnabled(false);
}

void TForm1::operatorButton(const QString& op) {
    CB_S_L->hidePopup();
    CB_S->setFocus();
    const QString text = CB_S->currentText();
    emptyBox(CB_S);
    const OperatorOutcome outcome = OperatorSC(SCList, op, QString(), false);
    if (outcome.redraw) {
        redrawSigns();
    }
    if (outcome.contextSearch) {
        runSearch(SearchMode::Context);
    }
    // The typed sign, if any, follows its operator.
    showText(CB_S, static_cast<int>(indexOfIgnoringCase(itemsOf(CB_S), text)), text);
    SB_Validation_S->click();
}

void TForm1::SB_AND_SClick() {
    operatorButton(op::And);
}

void TForm1::SB_NOT_SClick() {
    operatorButton(op::Not);
}

void TForm1::SB_OR_SClick() {
    operatorButton(op::Or);
}

void TForm1::parenthesisButton(const QString& parenthesis) {
    CB_S_L->hidePopup();
    showText(CB_S, -1, parenthesis);
    CB_SChange(parenthesis);
}

void TForm1::SB_P_OClick() {
    parenthesisButton(op::Open);
}

void TForm1::SB_P_FClick() {
    parenthesisButton(op::Close);
}

void TForm1::SB_Supprimer_SClick() {
    const Removal removal =
        RemoveLastSign(SCList, EC_List, CB_S->currentText(),
                       [this](const QStringList& signs, const QStringList& exams) {
                           return searchFormula(SearchMode::Context, signs, exams);
                       });
    if (removal.typingCleared) {
        emptyBox(CB_S);
        SB_Web_S->setEnabled(false);
        return;
    }
    if (!removal.formulaChanged) {
        return;
    }
    CB_S_L->hidePopup();
    if (removal.ignoredSignRemoved && interrogationPosition > 0) {
        --interrogationPosition;
    }
    redrawSigns();
    runSearch(removal.search);
    if (removal.formulaEmpty) {
        applySignButtons();
        SpeedButton7->click();
    }
}

void TForm1::applySignButtons() {
    const bool hasSigns = !SCList.isEmpty();
    SB_OR_S->setEnabled(hasSigns);
    SB_P_F->setEnabled(hasSigns);
    if (hasSigns) {
        SB_NOT_S->setEnabled(true);
    }
}

// --- Clearing ---

void TForm1::SB_Effacer_toutClick() {
    clearFormula(true);
}

void TForm1::Effacer_tout_dp() {
    clearFormula(false);
}

void TForm1::clearFormula(bool wholeAnalysis) {
    SB_Web_S->setEnabled(false);
    SCList.clear();
    EC_List.clear();
    RE_S->clear();
    RE_E->clear();
    RE_S->setReadOnly(true);
    RE_E->setReadOnly(true);
    RichEdit_N->clear();
    QPalette notes = RichEdit_N->palette();
    notes.setColor(QPalette::Base, kNotesPaper);
    RichEdit_N->setPalette(notes);
    if (wholeAnalysis) {
        CurrentExamEntry.clear();
    }
    emptyBox(CB_S);
    emptyBox(CB_E);
    CB_ER->clear();
    CB_S_L->hidePopup();
    const int tab = Entree_Edition->currentIndex();
    if (tab != SignsTab && tab != ExamsTab) {
        showEntryTab(SignsTab);
    }
    focusEntryBox();
    AListView1->clear();
    if (wholeAnalysis) {
        JvEdit_dg->clear();
        keepDiagnosis = false;
    }
    pb1->setValue(0);
    SB_OR_S->setEnabled(false);
    SB_P_F->setEnabled(false);
    if (wholeAnalysis) {
        Lister_Fiche();
        ComboBox4->insertItem(0, sheetLabel(patientName, services_.clock.now()));
        ComboBox4->setCurrentIndex(0);
        CB_R->clear();
    }
    runSearch(SearchMode::Context);
}

// --- Recognition of a sign typed in the physician's own words ---

void TForm1::recogniseSign(const QString& text) {
    QStringList candidates;
    try {
        candidates = RechercheSC(*query_, u"SC"_s, text, patient);
    } catch (const DbError& error) {
        showDatabaseError(error.message());
        return;
    }
    Form12->setCandidates(candidates);
    if (candidates.isEmpty()) {
        inform(Messages_Symptora().Msg_Entree_Non_Interpretable);
        return;
    }
    if (Form12->isShowing()) {
        // A sign picked in the Suggestion window and held for the analysis just opened.
        if (!containsIgnoringCase(itemsOf(CB_S), PendingSign)) {
            const QSignalBlocker blockBox(CB_S);
            const QSignalBlocker blockMirror(CB_S_L);
            const QString typed = CB_S->currentText();
            CB_S->addItem(PendingSign);
            CB_S_L->addItem(PendingSign);
            showText(CB_S, CB_S->currentIndex(), typed);
        }
        // Validating again can only succeed once the text is an item: never loop.
        if (containsIgnoringCase(itemsOf(CB_S), CB_S->currentText())) {
            SB_Validation_S->click();
        }
        return;
    }
    runSuggestionWindow();
}

void TForm1::runSuggestionWindow() {
    Form12->showModal(services_.dialogs);
}

void TForm1::Validation_RI() {
    const QString sign = Form12->selectedLine();
    if (sign.isEmpty()) {
        return;
    }
    const QStringList items = itemsOf(CB_S);
    switch (placeOfSuggestion(SCList, items, sign)) {
    case SuggestionPlace::AlreadySelected:
        inform(Messages_Symptora().Msg_Entree_Deja_Selectionnee);
        emptyBox(CB_S);
        CB_S->setFocus();
        return;
    case SuggestionPlace::HiddenItem: {
        const QSignalBlocker blockMirror(CB_S_L);
        {
            const QSignalBlocker blockBox(CB_S);
            CB_S->addItem(sign);
        }
        CB_S_L->addItem(sign);
        showText(CB_S, CB_S->count() - 1, sign);
        CB_S->setFocus();
        SB_Validation_S->click();
        CheckResultsAfterSuggestion(sign);
        return;
    }
    case SuggestionPlace::OfferedItem: {
        const auto index = static_cast<int>(indexOfIgnoringCase(items, sign));
        showText(CB_S, index, items.at(index));
        CB_S->setFocus();
        SB_Validation_S->click();
        return;
    }
    case SuggestionPlace::OutsideContext:
        break;
    }

    emptyBox(CB_S);
    EntryRestrictions restrictions;
    try {
        restrictions = signRestrictions(*query_, sign);
    } catch (const DbError& error) {
        showDatabaseError(error.message());
        return;
    }
    const PatientFit fit = signFit(restrictions, patient);
    if (fit == PatientFit::Fits) {
        offerSignInParallelAnalysis(sign);
        return;
    }
    // Another sheet, for a patient the sign fits.
    PendingSign = sign;
    const MessageTable& messages = Messages_Symptora();
    if (!confirm(fit == PatientFit::OtherSex ? messages.Msg_Sexe_Incompatible
                                             : messages.Msg_Age_Incompatible)) {
        CB_S->setFocus();
        return;
    }
    if (!SCList.isEmpty() && confirm(messages.Msg_Enregistrer_Analyse)) {
        enregistrerFiche();
    } else {
        SB_Effacer_tout->click();
    }
    const QString otherSex = patient.sex == u"f"_s ? u"h"_s : u"f"_s;
    showPatientSheetDialog(false, fit == PatientFit::OtherSex ? otherSex : patient.sex);
}

bool TForm1::openFirstAnalysisIfNone() {
    if (CB_R->count() != 0) {
        return false;
    }
    if (const std::optional<QString> label = firstAnalysisLabel(SCList, EC_List)) {
        Add_Analyse(*label);
    }
    CB_R->setCurrentIndex(CB_R->count() - 1);
    Save_diagnostics_parallele(true);
    return true;
}

void TForm1::offerSignInParallelAnalysis(const QString& sign) {
    if (!confirm(Messages_Symptora().Msg_Analyse_Parallele)) {
        CB_S->setFocus();
        return;
    }
    PendingSign = sign;
    openFirstAnalysisIfNone();
    const int analyses = CB_R->count();
    for (int i = 0; i < analyses; ++i) {
        CB_R->setCurrentIndex(i);
        CB_R_Select();
        const auto index = static_cast<int>(indexOfIgnoringCase(itemsOf(CB_S), sign));
        if (index >= 0) {
            showText(CB_S, index, CB_S->itemText(index));
            CB_S->setFocus();
            SB_Validation_S->click();
            CheckResultsAfterSuggestion(sign);
            return;
        }
    }
    // No analysis offers the sign: one of its own.
    Add_Analyse(analysisLabel(sign));
    CB_R->setCurrentIndex(CB_R->count() - 1);
    Effacer_tout_dp();
    Form12->accept();
    showText(CB_S, -1, sign);
    CB_S->setFocus();
    SB_Validation_S->click();
    CheckResultsAfterSuggestion(sign);
}

void TForm1::CheckResultsAfterSuggestion(const QString& sign) {
    if (AListView1->topLevelItemCount() > 0) {
        return;
    }
    const MessageButton answer = services_.dialogs.showMessage(
        this, confirmationBox(Messages_Symptora().Msg_Changer_Tranche_Age, MessageButton::Ok));
    if (answer != MessageButton::Ok) {
        return;
    }
    renameWorkingSheetToNow();
    SB_Effacer_tout->click();
    // Held before the dialog opens, as for a sign of the other sex or band: the sheet's own
    // confirmation enters it once, and no later confirmation enters it again.
    PendingSign = sign;
    showPatientSheetDialog(true, patient.sex);
}

// --- The exam tab ---

void TForm1::examTabShown() {
    emptyBox(CB_E);
    CB_ER->clear();
    CB_E->setFocus();
}

void TForm1::examTextEdited(const QString& text) {
    const bool deleting = deletingInExamBox_;
    deletingInExamBox_ = false;
    complete(CB_E, text, deleting);
    CB_EChange();
}

void TForm1::CB_EChange() {
    const int exam = CB_E->currentIndex();
    if (exam < 0) {
        CB_E_L->hidePopup();
    }
    CB_ER->clear();
    CB_ER->addItems(
        resultsOfExam(ContextExamResults, exam >= 0 ? CB_E->itemText(exam) : QString()));
    CB_ER->setCurrentIndex(-1);
}

void TForm1::CB_ESelect(int index) {
    {
        const QSignalBlocker blocker(CB_E_L);
        CB_E_L->setCurrentIndex(index);
    }
    CB_E_L->showPopup();
    CB_EChange();
}

void TForm1::CB_E_LSelect(int index) {
    showText(CB_E, index, index >= 0 ? CB_E->itemText(index) : QString());
    CB_E->setFocus();
    CB_EChange();
}

void TForm1::examEntryKey(QKeyEvent* event, bool& handled) {
    if (isEnter(event)) {
        CB_ER->setFocus();
        CB_ER->setCurrentIndex(-1);
        CB_ER->showPopup();
        handled = true;
    } else if (event->key() == Qt::Key_Escape) {
        SB_Effacer_tout->click();
        handled = true;
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        deletingInExamBox_ = true;
    }
}

void TForm1::examResultKey(QKeyEvent* event, bool& handled) {
    if (isEnter(event)) {
        SB_Validation_EC->click();
        emptyBox(CB_E);
        CB_E->setFocus();
        handled = true;
    }
}

void TForm1::CB_ERSelect() {
    CurrentExamEntry = examEntry(CB_E->currentText(), CB_ER->currentText());
}

void TForm1::SB_Validation_ECClick() {
    const QString entry = CurrentExamEntry;
    // Nothing chosen yet: nothing to refuse, offer or add.
    if (!entry.isEmpty()) {
        if (containsIgnoringCase(EC_List, entry)) {
            inform(Messages_Symptora().Msg_Entree_Deja_Selectionnee);
        } else if (!containsIgnoringCase(ContextExamResults, entry)) {
            offerExamInParallelAnalysis(entry);
        } else {
            Valider_EC();
        }
    }
    emptyBox(CB_E);
    CB_ER->clear();
}

void TForm1::Valider_EC() {
    symptora::Valider_EC(EC_List, CurrentExamEntry);
    redrawExams();
    CB_ER->setCurrentIndex(-1);
    CB_E->setFocus();
    runSearch(SearchMode::List);
}

void TForm1::offerExamInParallelAnalysis(const QString& entry) {
    if (!confirm(Messages_Symptora().Msg_Analyse_Parallele)) {
        CB_E->setFocus();
        return;
    }
    openFirstAnalysisIfNone();
    const int analyses = CB_R->count();
    for (int i = 0; i < analyses; ++i) {
        CB_R->setCurrentIndex(i);
        CB_R_Select();
        if (containsIgnoringCase(ContextExamResults, entry)) {
            Valider_EC();
            return;
        }
    }
    Add_Analyse(analysisLabel(entry));
    CB_R->setCurrentIndex(CB_R->count() - 1);
    Effacer_tout_dp();
    Valider_EC();
}

void TForm1::SB_NOT_EClick() {
    CB_E->setFocus();
    OperatorEC(EC_List, op::Not);
    redrawExams();
    if (CB_E->currentIndex() >= 0) {
        SB_Validation_EC->click();
    }
}

void TForm1::SB_Supprimer_ECClick() {
    const Removal removal =
        RemoveLastExam(EC_List, SCList, CB_E->currentText(),
                       [this](const QStringList& signs, const QStringList& exams) {
                           return searchFormula(SearchMode::Context, signs, exams);
                       });
    if (removal.typingCleared) {
        emptyBox(CB_E);
        CB_ER->clear();
        return;
    }
    if (!removal.formulaChanged) {
        return;
    }
    redrawExams();
    runSearch(removal.search);
    if (removal.formulaEmpty) {
        SpeedButton7->click();
    }
}

// --- The exam search window ---

void TForm1::SpeedButton6Click() {
    Form16->reset();
    services_.dialogs.execDialog(*Form16);
}

QStringList TForm1::recogniseExam(const QString& text) {
    try {
        return RechercheSC(*query_, u"EC"_s, text, patient);
    } catch (const DbError& error) {
        showDatabaseError(error.message());
        return {};
    }
}

void TForm1::validateFoundExam(const QString& entry) {
    CurrentExamEntry = entry;
    EntryRestrictions restrictions;
    try {
        restrictions = examRestrictions(*query_, entry);
    } catch (const DbError& error) {
        showDatabaseError(error.message());
        return;
    }
    switch (examFit(restrictions, patient)) {
    case PatientFit::OtherSex:
        inform(u"Le sexe de cette personne ne correspond pas !"_s);
        break;
    case PatientFit::OtherAge:
        inform(u"L'âge de cette personne ne correspond pas !"_s);
        break;
    case PatientFit::Fits:
        SB_Validation_EC->click();
        break;
    }
}

} // namespace symptora
