// Entering the formula: the sign and exam boxes and their keys, the formula buttons, the
// free-text recognition with the Suggestion window, and the exam search window.
#include "presentation/case_session.h"
#include "reasoning/entry_choice.h"
#include "search/formula.h"
#include "ui/advanced_list_view.h"
#include "ui/dialog_service.h"
#include "ui/event_tap.h"
#include "ui/exam_search_window.h"
#include "ui/fixed_paper.h"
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

// Turns typing, picks and key presses in the sign and exam boxes into calls on the session, which
// keeps the formula. An edit by the user first goes through complete, which selects the matching
// item or none, and then through CB_SChange or CB_EChange, which act on that selection. A current
// index of -1 thus means that the text names no offered item. Text set by the code goes through
// showText with the box's signals blocked, so callers run the change handler themselves where they
// need it. Each box has a mirror list, kept in step with it by row number.
const QColor kFocusedSignEntry(0x9DFF9D);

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

// The box must be editable, since lineEdit() is null otherwise. The inner line edit is a widget of
// its own and needs the colour too.
void setPaper(QComboBox* box, const QColor& paper) {
    paintPaper(box, paper);
    paintPaper(box->lineEdit(), paper);
}

void setLookColours(QComboBox* box) {
    followLook(box);
    followLook(box->lineEdit());
}

// An editable box shows text, with the item at index selected (-1: none), the caret kept.
void showText(QComboBox* box, int index, const QString& text) {
    const QSignalBlocker blocker(box);
    // Saved first because setting the text moves the caret.
    const int caret = box->lineEdit()->cursorPosition();
    // The index goes before the text: selecting an item overwrites the edit text with the item's
    // own, and -1 empties it.
    box->setCurrentIndex(index);
    box->setEditText(text);
    box->lineEdit()->setCursorPosition(caret);
}

// A deletion key is delivered at once, so that deleting marks the edit it causes and no other.
bool deliverDeletion(QComboBox* box, QEvent* event, bool& deleting) {
    if (!deleting) {
        return false;
    }
    // The edit handler runs inside this call and reads the flag. Returning true afterwards keeps
    // the key from being processed a second time.
    static_cast<QObject*>(box)->event(event);
    // A key that deletes nothing, such as Delete at the end of the text, causes no edit to reset
    // the flag; left set, it would mark the next typed character as a deletion.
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
            // Typing "Fi" when the item is "Fièvre" shows the whole word with the four characters
            // from position 2 selected.
            box->lineEdit()->setSelection(static_cast<int>(typed.size()),
                                          static_cast<int>(items.at(index).size() - typed.size()));
            return index;
        }
    }
    // Reached on a deletion or when nothing completes the text. The text stays as typed, and the
    // index is -1 unless an item equals it apart from case.
    const auto exact = static_cast<int>(indexOfIgnoringCase(items, typed));
    showText(box, exact, typed);
    return exact;
}

} // namespace

void TForm1::connectEntry() {
    auto tap = [this](QObject* target, EventTap::Handler handler) {
        taps_.push_back(new EventTap(target, std::move(handler)));
    };
    // The three windows are made once, with this window as parent, and reused at each opening.
    Form44 = new TForm44(this);
    Form12 = new TForm12(this);
    Form16 = new TForm16(this);
    Form44->onInterpret = [this](const QString& text) {
        // Validation reads the text from the box, so the interpreted text has to be put there
        // first.
        showText(CB_S, CB_S->currentIndex(), text);
        SB_Validation_SClick();
    };
    Form12->onAccept = [this] { session_->Validation_RI(Form12->selectedLine()); };
    Form16->recognise = [this](const QString& text) { return session_->recogniseExam(text); };
    Form16->onValidate = [this](const QString& entry) { session_->validateFoundExam(entry); };

    // The sign entry box and its mirror list.
    CB_S->setCompleter(nullptr);
    // textEdited reports only edits by the user, so the text that complete and showText set does
    // not come back here.
    connect(CB_S->lineEdit(), &QLineEdit::textEdited, this, &TForm1::signTextEdited);
    connect(CB_S, &QComboBox::activated, this, &TForm1::CB_SSelect);
    tap(CB_S, [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            bool handled = false;
            signEntryKey(static_cast<QKeyEvent*>(event), handled);
            // Keys that are neither handled nor deletions return false and take their usual way to
            // the box.
            return handled || deliverDeletion(CB_S, event, deletingInSignBox_);
        }
        case QEvent::FocusIn:
            setPaper(CB_S, kFocusedSignEntry);
            return false;
        case QEvent::FocusOut:
            // Opening a popup also takes the focus; the box keeps its colour meanwhile, as the
            // user is still busy with it.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                // The look's own colours, dark ones included.
                setLookColours(CB_S);
            }
            return false;
        default:
            return false;
        }
    });
    tap(CB_S->lineEdit(), [this](QEvent* event) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            SB_Validation_SClick();
            return true;
        }
        return false;
    });
    connect(CB_S_L, &QComboBox::activated, this, &TForm1::CB_S_LSelect);
    // Moving through the mirror list shows the same row in the sign box, so both lists must hold
    // the same items in the same order.
    connect(CB_S_L, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            showText(CB_S, index, CB_S->itemText(index));
        }
    });
    tap(CB_S_L, [this](QEvent* event) {
        if (event->type() == QEvent::FocusIn) {
            // Without the blocker, the handler above would replace the text of the sign box just
            // because the mirror list gained the focus.
            const QSignalBlocker blocker(CB_S_L);
            CB_S_L->setCurrentIndex(CB_S->currentIndex());
        }
        return false;
    });

    // The exam boxes.
    CB_E->setCompleter(nullptr);
    connect(CB_E->lineEdit(), &QLineEdit::textEdited, this, &TForm1::examTextEdited);
    connect(CB_E, &QComboBox::activated, this, &TForm1::CB_ESelect);
    tap(CB_E, [this](QEvent* event) {
        if (event->type() == QEvent::KeyPress) {
            bool handled = false;
            examEntryKey(static_cast<QKeyEvent*>(event), handled);
            return handled || deliverDeletion(CB_E, event, deletingInExamBox_);
        }
        // With no item selected the leftover text is erased, and with one the item's own spelling
        // replaces what was typed. Opening a popup does not count as leaving.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Only an offered examination stays in the box.
            const int index = CB_E->currentIndex();
            showText(CB_E, index, index >= 0 ? CB_E->itemText(index) : QString());
        }
        return false;
    });
    connect(CB_E_L, &QComboBox::activated, this, &TForm1::CB_E_LSelect);
    tap(CB_E_L, [this](QEvent* event) {
        if (event->type() == QEvent::FocusIn) {
            const QSignalBlocker blocker(CB_E_L);
            CB_E_L->setCurrentIndex(CB_E->currentIndex());
        }
        return false;
    });
    connect(CB_ER, &QComboBox::activated, this, &TForm1::CB_ERSelect);
    tap(CB_ER, [this](QEvent* event) {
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
    tap(AListView1, [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // Enter does the same as a double click; other keys go on to the list, which needs
            // them for moving between rows.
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

// --- The sign entry box ---

bool TForm1::signSelected() const {
    // True only for an offered item; free text in the box leaves the index at -1.
    return CB_S->currentIndex() >= 0;
}

void TForm1::showSignEntry(const QString& text) {
    // The search ignores case. A text that is not offered is still shown, with no item selected.
    showText(CB_S, text.isEmpty() ? -1 : CB_S->findText(text, Qt::MatchFixedString), text);
    // For other texts the web button is left to the caller, as LB_Path_SDblClick does.
    if (text.isEmpty()) {
        SB_Web_S->setEnabled(false);
    }
}

void TForm1::showExamEntry(const QString& text) {
    showText(CB_E, text.isEmpty() ? -1 : CB_E->findText(text, Qt::MatchFixedString), text);
    // Otherwise the results are left as they were, and the caller refreshes them with CB_EChange,
    // as LB_Path_EDblClick does.
    if (text.isEmpty()) {
        CB_ER->clear();
    }
}

void TForm1::signTextEdited(const QString& text) {
    // Read and reset before anything else, so that the flag counts for this edit alone.
    const bool deleting = deletingInSignBox_;
    deletingInSignBox_ = false;
    complete(CB_S, text, deleting);
    // Passes on the completed text rather than the typed beginning: after "Fi" it may be "Fièvre".
    CB_SChange(CB_S->currentText());
}

void TForm1::CB_SChange(const QString& text) {
    if (!signSelected()) {
        CB_S_L->hidePopup();
        // Free text is offered once no item fits what was typed. A lone parenthesis fits none
        // either, but belongs to the formula.
        if (!SkipFreeEntryOnce && !text.isEmpty() && text != op::Open && text != op::Close) {
            openFreeText();
        }
    }
    // Reset at each change, whether it was used or not, so one deletion excuses one change.
    SkipFreeEntryOnce = false;
    SB_Web_S->setEnabled(!text.isEmpty() && containsIgnoringCase(itemsOf(CB_S), text));
    // Called for each text without a test here, parenthesis or not.
    session_->enterParenthesis(text);
}

// Sets handled for the keys that must not reach the box. Deletions normally leave it false and
// only set the flags that the edit they cause will read.
void TForm1::signEntryKey(QKeyEvent* event, bool& handled) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SB_Validation_SClick();
        handled = true;
        break;
    case Qt::Key_Escape:
        SB_Effacer_toutClick();
        handled = true;
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Deleting characters never opens the free-text window.
        SkipFreeEntryOnce = true;
        deletingInSignBox_ = true;
        // An empty box has nothing to delete, so no edit would use up the flags and they are taken
        // back at once. Backspace then goes on to the formula and removes its last sign; Delete
        // does nothing more here.
        if (CB_S->currentText().isEmpty()) {
            SkipFreeEntryOnce = false;
            deletingInSignBox_ = false;
            if (event->key() == Qt::Key_Backspace) {
                SB_Supprimer_SClick();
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
        // The mirror list would otherwise answer the change of row by writing to the sign box
        // again.
        const QSignalBlocker blocker(CB_S_L);
        CB_S_L->setCurrentIndex(index);
    }
    CB_S_L->showPopup();
    const QString text = CB_S->currentText();
    SB_Web_S->setEnabled(!text.isEmpty() && containsIgnoringCase(itemsOf(CB_S), text));
}

void TForm1::CB_S_LSelect(int index) {
    // Also serves when the row already current is picked again, which activates the list without
    // changing its index.
    showText(CB_S, index, index >= 0 ? CB_S->itemText(index) : QString());
    CB_S->setFocus();
    const QString text = CB_S->currentText();
    SB_Web_S->setEnabled(!text.isEmpty() && containsIgnoringCase(itemsOf(CB_S), text));
}

void TForm1::openFreeText() {
    // The answer comes back through onInterpret, set in connectEntry, which fills the sign box and
    // validates it.
    Form44->setEntry(CB_S->currentText());
    services_.dialogs.execDialog(*Form44);
}

// --- Formula commands of the sign tab ---

void TForm1::SB_Validation_SClick() {
    CB_S_L->hidePopup();
    // Sends the text and not the selected item, so free text can be validated too.
    session_->Valider_S(CB_S->currentText());
}

void TForm1::operatorButton(const QString& op) {
    CB_S_L->hidePopup();
    CB_S->setFocus();
    // The operator and whatever still stands in the box go to the session in one call.
    session_->pressOperator(op, CB_S->currentText());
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
    // Text set by the code raises no edit signal, so the change handler is called by hand; it is
    // what passes the parenthesis to the session.
    CB_SChange(parenthesis);
}

void TForm1::SB_P_OClick() {
    parenthesisButton(op::Open);
}

void TForm1::SB_P_FClick() {
    parenthesisButton(op::Close);
}

void TForm1::SB_Supprimer_SClick() {
    if (CB_S->currentText().isEmpty()) {
        CB_S_L->hidePopup();
    }
    session_->removeLastSign(CB_S->currentText());
}

void TForm1::SB_Effacer_toutClick() {
    session_->SB_Effacer_tout();
}

// --- The windows of the sign entry, as the session asks for them ---

void TForm1::showCandidates(const QStringList& candidates, bool typedAsAbsent) {
    // Only loads the window; runSuggestion opens it, so the candidates have to be set first.
    Form12->setCandidates(candidates, typedAsAbsent);
}

void TForm1::runSuggestion() {
    Form12->showModal(services_.dialogs);
}

bool TForm1::suggestionShowing() const {
    return Form12->isShowing();
}

void TForm1::closeSuggestion() {
    Form12->accept();
}

void TForm1::showSignsTab() {
    showEntryTab(SignsTab);
}

void TForm1::focusSignEntry() {
    CB_S->setFocus();
}

void TForm1::focusExamEntry() {
    CB_E->setFocus();
}

// --- The exam tab ---

void TForm1::examTabShown() {
    // Emptying the box raises no signal, so the results of the former exam have to be cleared
    // separately.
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
    // The results offered always follow the exam selected; without one, the lookup is made with an
    // empty name.
    CB_ER->addItems(resultsOfExam(session_->ContextExamResults(),
                                  exam >= 0 ? CB_E->itemText(exam) : QString()));
    // Filling an empty combo box makes its first item current, which would look like a result
    // already chosen.
    CB_ER->setCurrentIndex(-1);
}

void TForm1::CB_ESelect(int index) {
    {
        const QSignalBlocker blocker(CB_E_L);
        CB_E_L->setCurrentIndex(index);
    }
    // The mirror list opens on the row just picked, so that the choice can still be moved to a
    // neighbouring item.
    CB_E_L->showPopup();
    CB_EChange();
}

void TForm1::CB_E_LSelect(int index) {
    showText(CB_E, index, index >= 0 ? CB_E->itemText(index) : QString());
    CB_E->setFocus();
    // showText is silent, so the results are refreshed by hand.
    CB_EChange();
}

void TForm1::examEntryKey(QKeyEvent* event, bool& handled) {
    if (isEnter(event)) {
        CB_ER->setFocus();
        // The list of results opens with none chosen, so the user has to pick one.
        CB_ER->setCurrentIndex(-1);
        CB_ER->showPopup();
        handled = true;
    } else if (event->key() == Qt::Key_Escape) {
        SB_Effacer_toutClick();
        handled = true;
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        // Unlike the sign box, an empty exam box gets no special treatment: Backspace there does
        // not remove the last exam, and deliverDeletion resets the flag.
        deletingInExamBox_ = true;
    }
}

void TForm1::examResultKey(QKeyEvent* event, bool& handled) {
    if (isEnter(event)) {
        // Validation comes before the box is emptied; the focus then returns to it for the next
        // exam.
        SB_Validation_ECClick();
        emptyBox(CB_E);
        CB_E->setFocus();
        handled = true;
    }
}

void TForm1::CB_ERSelect() {
    // Records the pair in the session, because validateExamEntry is called without arguments. The
    // signal behind this fires only on a pick by the user, so code that sets a result itself has
    // to call this method.
    session_->chooseExamResult(CB_E->currentText(), CB_ER->currentText());
}

void TForm1::SB_Validation_ECClick() {
    session_->validateExamEntry();
}

void TForm1::SB_NOT_EClick() {
    session_->negateExam(CB_E->currentIndex() >= 0);
}

void TForm1::SB_Supprimer_ECClick() {
    session_->removeLastExam(CB_E->currentText());
}

// --- The exam search window ---

void TForm1::SpeedButton6Click() {
    // The window is reused, so the traces of the previous search are removed before it opens. Its
    // findings reach the session through the recognise and onValidate callbacks.
    Form16->reset();
    services_.dialogs.execDialog(*Form16);
}

} // namespace symptora
