// The case session painted in the main window: the formula panes, the evoked diagnoses with
// their events and sort, the entry boxes' items, the patient header, the sheets and analyses.
#include "core/messages.h"
#include "presentation/case_differential.h"
#include "presentation/case_session.h"
#include "records/patient_captions.h"
#include "search/diagnostic_search.h"
#include "search/formula_drawing.h"
#include "ui/advanced_list_view.h"
#include "ui/diagnosis_sort.h"
#include "ui/fixed_paper.h"
#include "ui/gradient_panel.h"
#include "ui/main_window.h"
#include "ui/patient_sheet_dialog.h"
#include "ui/sort_mark_header.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Keeps the widgets in step with the case session and sends the user's choices in the diagnosis
// list back to it. bindSession connects the session's signals to paint methods, most of which take
// no data from the signal but read the session's current state. Boxes are refilled with their
// signals blocked, so a repaint is not mistaken for a choice by the user. The progress bar serves
// two scales: rows of the list, or the percentage of the selected diagnosis.
constexpr int kPercentColumn = 0;
constexpr int kNameColumn = 1;

// The items of an entry box and of its mirror list become items, the typed text staying.
void replaceItems(QComboBox* box, QComboBox* mirror, const QStringList& items) {
    const QSignalBlocker blockBox(box);
    const QSignalBlocker blockMirror(mirror);
    // Saved first, because clearing an editable box also empties its text.
    const QString typed = box->currentText();
    box->clear();
    box->addItems(items);
    // Adding items to an empty box makes the first one current and writes it in the edit field;
    // this undoes that before the typed text returns.
    box->setCurrentIndex(-1);
    box->setEditText(typed);
    mirror->clear();
    mirror->addItems(items);
    mirror->setCurrentIndex(-1);
}

// A list box shows items with current selected, without telling its handlers.
void showItems(QComboBox* box, const QStringList& items, int current) {
    const QSignalBlocker blocker(box);
    QStringList shown;
    shown.reserve(box->count());
    for (int i = 0; i < box->count(); ++i) {
        shown.append(box->itemText(i));
    }
    // The items are rebuilt only when the texts differ; a mere change of selection leaves them in
    // place.
    if (shown != items) {
        box->clear();
        box->addItems(items);
    }
    // An index of -1 leaves nothing selected.
    box->setCurrentIndex(current);
}

// Text that is not a whole number counts as 0, and the rest is held within 0 to 100: " 85 " gives
// 85, "150" gives 100 and an empty cell gives 0.
int percentageOf(const QTreeWidgetItem* row) {
    return std::clamp(row->text(kPercentColumn).trimmed().toInt(), 0, 100);
}

} // namespace

void TForm1::bindSession() {
    CaseSession* s = session_.get();
    // The editor works directly on the session's document, so notes need no copying in either
    // direction. The session stays the owner and must outlive this use.
    RichEdit_N->setDocument(&s->caseNotes());
    connect(s, &CaseSession::formulaChanged, this, &TForm1::paintFormula);
    connect(s, &CaseSession::resultChanged, this, &TForm1::paintResult);
    connect(s, &CaseSession::signItemsChanged, this, &TForm1::paintSignItems);
    connect(s, &CaseSession::retainedDiagnosisChanged, this, &TForm1::paintRetainedDiagnosis);
    connect(s, &CaseSession::patientChanged, this, &TForm1::paintPatient);
    connect(s, &CaseSession::sheetsChanged, this, &TForm1::paintSheets);
    connect(s, &CaseSession::analysesChanged, this, &TForm1::paintAnalyses);
    connect(s, &CaseSession::signEntrySet, this, &TForm1::showSignEntry);
    connect(s, &CaseSession::examEntrySet, this, &TForm1::showExamEntry);
    connect(s, &CaseSession::caseCleared, this, &TForm1::paintClearedCase);
    connect(s, &CaseSession::signValidated, this, [this] {
        CB_S_L->hidePopup();
        SB_Web_S->setEnabled(false);
    });
    // The result chosen for the last exam must not carry over to the next one, which the user can
    // type at once.
    connect(s, &CaseSession::examValidated, this, [this] {
        CB_ER->setCurrentIndex(-1);
        CB_E->setFocus();
    });
    // The dialog is set separately and may still be absent.
    connect(s, &CaseSession::sheetPatientChanged, this, [this] {
        if (patientSheet_ != nullptr) {
            patientSheet_->setChoice(session_->sheetPatient());
        }
    });
    // No signal has announced the initial patient, so the header is painted once by hand.
    paintPatient();
}

void TForm1::paintFormula() {
    const QStringList& signs = session_->SCList();
    // The text colour comes from the pane's palette, so the formula stays in keeping with the
    // current look.
    DrawSC(*RE_S->document(), signs, RE_S->palette().color(QPalette::Text),
           session_->differential().contextEntries(signs));
    DrawEC(*RE_E->document(), session_->EC_List(), RE_E->palette().color(QPalette::Text));
    // "or" and ")" need something before them; "not" stays once it has been offered.
    const bool hasSigns = !signs.isEmpty();
    SB_OR_S->setEnabled(hasSigns);
    SB_P_F->setEnabled(hasSigns);
    if (hasSigns) {
        SB_NOT_S->setEnabled(true);
    }
}

void TForm1::paintResult(SearchMode mode) {
    const SearchResult& result = session_->result();
    AListView1->clear();
    AListView1->headerItem()->setText(kNameColumn, result.diagnosisTitle);
    paintNearMisses();
    // After a failed search the list stays empty under the new title, while the progress bar, the
    // exam items and the tab captions keep their earlier state.
    if (result.failed) {
        paintExplanation();
        return;
    }
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(result.rows.size()));
    for (const DiagnosisRow& row : result.rows) {
        rows.append(new QTreeWidgetItem(QStringList{row.percentage, row.name}));
    }
    // The rows are created without a parent and added in one go; the list then owns them.
    // markUrgentRows follows because it needs them in the list.
    AListView1->addTopLevelItems(rows);
    markUrgentRows();
    paintExplanation();
    // A context search empties the bar. Otherwise the bar counts rows: with 12 diagnoses it shows
    // 1 of 12. Without rows it is left alone.
    if (mode == SearchMode::Context) {
        pb1->setValue(0);
    } else if (!rows.isEmpty()) {
        pb1->setRange(0, static_cast<int>(rows.size()));
        pb1->setValue(1);
    }
    replaceItems(CB_E, CB_E_L, session_->ContextExams());
    Entree_Edition->setTabText(SignsTab, result.signTabTitle);
    Entree_Edition->setTabText(ExamsTab, result.examTabTitle);
}

void TForm1::paintSignItems() {
    replaceItems(CB_S, CB_S_L, session_->signItems());
}

void TForm1::paintRetainedDiagnosis(const QString& name) {
    // Writing the same text again would reset the field for nothing.
    if (JvEdit_dg->text() != name) {
        JvEdit_dg->setText(name);
    }
    for (int row = 0; row < AListView1->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = AListView1->topLevelItem(row);
        // Selects the first row with exactly this name. An empty name, or one not in the list,
        // leaves the selection as it is.
        if (!name.isEmpty() && item->text(kNameColumn) == name) {
            AListView1->setCurrentItem(item);
            return;
        }
    }
}

void TForm1::paintPatient() {
    const auto& [sex, age] = session_->headerCaptions();
    Label2->setText(sex);
    Label4->setText(age);
    // Only the exact code "h" gets the blue gradient; any other value, an unspecified sex
    // included, gets the pink one.
    if (session_->patient().sex == u"h"_s) {
        patientHeader->setGradient(QColor(0x7575FF), QColor(0xCCCCFF));
    } else {
        patientHeader->setGradient(QColor(0xD500D5), QColor(0xFFB3FF));
    }
}

void TForm1::paintSheets() {
    showItems(ComboBox4, session_->sheetLabels(), session_->currentSheet());
}

void TForm1::paintAnalyses() {
    showItems(CB_R, session_->analyses(), session_->currentAnalysis());
}

void TForm1::paintClearedCase(bool wholeAnalysis) {
    SB_Web_S->setEnabled(false);
    RE_S->setReadOnly(true);
    RE_E->setReadOnly(true);
    paintPaper(RichEdit_N, QColor(0xFFFFC4));
    showSignEntry(QString());
    showExamEntry(QString());
    CB_S_L->hidePopup();
    const int tab = Entree_Edition->currentIndex();
    // From the notes or pathologies the window returns to the signs tab; the two entry tabs stay
    // open as they are. This comes before focusEntryBox, so the right tab is showing by then.
    if (tab != SignsTab && tab != ExamsTab) {
        showEntryTab(SignsTab);
    }
    focusEntryBox();
    AListView1->clear();
    nearMissList->clear();
    resultTabs->setTabText(NearMissTab, u"Diagnostics proches (0)"_s);
    paintExplanation();
    // A partial clearing keeps the retained diagnosis in its field.
    if (wholeAnalysis) {
        JvEdit_dg->clear();
    }
    pb1->setValue(0);
}

// --- The evoked diagnoses ---

void TForm1::Sort_AListView1(int column, bool ascending) {
    QStringList keys;
    keys.reserve(AListView1->topLevelItemCount());
    for (int row = 0; row < AListView1->topLevelItemCount(); ++row) {
        // Key i belongs to the row now at position i, so the order computed from the keys fits the
        // list only as long as no row moves in between.
        keys.append(AListView1->topLevelItem(row)->text(column));
    }
    AListView1->reorderRows(diagnosisSortOrder(keys, column, ascending));
}

void TForm1::diagnosisColumnClicked(int column) {
    SortMarkHeader& header = AListView1->sortHeader();
    // A column that is unmarked or sorted downwards becomes ascending, and an ascending one turns
    // round. The mark has to be read before clearMarks removes it.
    const bool ascending = header.mark(column) != SortMarkHeader::Mark::Ascending;
    Sort_AListView1(column, ascending);
    header.clearMarks();
    header.setMark(column, ascending, QPixmap(), true);
}

void TForm1::diagnosisClicked() {
    const QList<QTreeWidgetItem*> selected = AListView1->selectedItems();
    if (!selected.isEmpty()) {
        session_->retainDiagnosis(selected.first()->text(kNameColumn));
    }
}

void TForm1::diagnosisChosen() {
    const QList<QTreeWidgetItem*> selected = AListView1->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    documentDiagnosis(SignsDoc);
    LB_Path_S->setFocus();
    // Set after documentDiagnosis, so the focus and the first row apply to the signs of the
    // diagnosis just chosen.
    LB_Path_S->setCurrentRow(0);
}

void TForm1::diagnosisSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = AListView1->selectedItems();
    if (!selected.isEmpty()) {
        // The range must change before the value: QProgressBar ignores a value outside its range,
        // so 85 would be lost while the bar still counted 12 rows.
        pb1->setRange(0, 100);
        pb1->setValue(percentageOf(selected.first()));
    }
}

void TForm1::diagnosisListEntered() {
    if (AListView1->topLevelItemCount() > 0 && AListView1->selectedItems().isEmpty()) {
        AListView1->setCurrentItem(AListView1->topLevelItem(0));
    }
    // Called explicitly, because a row that was already selected causes no selection change, and
    // the bar would stay on the row scale.
    diagnosisSelectionChanged();
}

void TForm1::diagnosisListLeft() {
    const int rows = AListView1->topLevelItemCount();
    if (rows > 0) {
        // Puts back the row scale that paintResult uses, in place of the percentage.
        pb1->setRange(0, rows);
        pb1->setValue(1);
    }
}

void TForm1::CB_CLSChange() {
    // Valid only because the items of CB_CLS stand in the order of SortCriterion.
    const auto sort = static_cast<SortCriterion>(CB_CLS->currentIndex());
    AListView1->headerItem()->setText(kPercentColumn, scoreColumnTitle(sort));
    // The sort concerns the evoked diagnoses, so the pathologies page gives way to the signs page
    // first; the other tabs stay.
    if (Entree_Edition->currentIndex() == PathologiesTab) {
        showEntryTab(SignsTab);
    }
    session_->setSort(sort);
}

} // namespace symptora
