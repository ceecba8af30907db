// The search seen from the main window: translation and search of the formula, the evoked
// diagnoses with their events and sort, the lists the search leaves for the entry boxes.
#include "core/db_error.h"
#include "core/kb_query.h"
#include "core/messages.h"
#include "search/diagnostic_search.h"
#include "search/formula_drawing.h"
#include "search/formula_query.h"
#include "search/formula_rules.h"
#include "search/pathology_names.h"
#include "ui/advanced_list_view.h"
#include "ui/diagnosis_sort.h"
#include "ui/dialog_service.h"
#include "ui/main_window.h"
#include "ui/shell_services.h"
#include "ui/sort_mark_header.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTabWidget>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

constexpr int kPercentColumn = 0;
constexpr int kNameColumn = 1;
// What the physician taught, beside the program.
constexpr char16_t kLearningFileName[] = u"Apprentissage.syx";

QString learningFilePath(const QString& workingFolder) {
    return QDir(workingFolder).filePath(QString::fromUtf16(kLearningFileName));
}

// The items of an entry box and of its mirror list become items, the typed text staying.
void replaceItems(QComboBox* box, QComboBox* mirror, const QStringList& items) {
    const QSignalBlocker blockBox(box);
    const QSignalBlocker blockMirror(mirror);
    const QString typed = box->currentText();
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(typed);
    mirror->clear();
    mirror->addItems(items);
    mirror->setCurrentIndex(-1);
}

int percentageOf(const QTreeWidgetItem* row) {
    return std::clamp(row->text(kPercentColumn).trimmed().toInt(), 0, 100);
}

} // namespace

void TForm1::createSearchLists() {
    SCList.clear();
    EC_List.clear();
    ContextSigns.clear();
    ContextExams.clear();
    ContextExamResults.clear();
    QString error;
    if (!learning_.load(learningFilePath(services_.workingFolder), &error)) {
        services_.dialogs.showMessage(nullptr, errorBox(error));
    }
}

void TForm1::saveLearningList() {
    QString error;
    if (!learning_.save(learningFilePath(services_.workingFolder), &error)) {
        services_.dialogs.showMessage(isVisible() ? this : nullptr, errorBox(error));
    }
}

void TForm1::Affiche_Dg() {
    try {
        const QStringList names = allPathologyNames(*query_);
        ComboBox7->clear();
        ComboBox7->addItems(names);
        ComboBox7->setCurrentIndex(-1);
    } catch (const DbError& error) {
        showDatabaseError(error.message());
    }
}

void TForm1::runContextSearch() {
    runSearch(SearchMode::Context);
}

bool TForm1::runSearch(SearchMode mode) {
    if (NormalizeSC(SCList)) {
        inform(Messages_Symptora().Msg_Formulation_Interdite);
    }
    redrawSigns();
    return Requette(mode, FormuleReq(SCList, EC_List, patient));
}

bool TForm1::searchFormula(SearchMode mode, QStringList signs, const QStringList& exams) {
    if (NormalizeSC(SCList)) {
        inform(Messages_Symptora().Msg_Formulation_Interdite);
    }
    redrawSigns();
    return Requette(mode, FormuleReq(signs, exams, patient));
}

bool TForm1::Requette(SearchMode mode, const Condition& formule) {
    if (!searchEnabled_) {
        return false;
    }
    if (!keepDiagnosis) {
        JvEdit_dg->clear();
    }
    const SearchRequest request{mode,    static_cast<SortCriterion>(CB_CLS->currentIndex()),
                                SCList,  EC_List,
                                patient, &learning_};
    const SearchResult result = symptora::Requette(*query_, formule, request);

    ContextSigns = result.contextSigns;
    ContextExams = result.contextExams;
    ContextExamResults = result.contextExamResults;
    AListView1->clear();
    AListView1->headerItem()->setText(kNameColumn, result.diagnosisTitle);
    if (result.failed) {
        return true;
    }

    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(result.rows.size()));
    for (const DiagnosisRow& row : result.rows) {
        rows.append(new QTreeWidgetItem(QStringList{row.percentage, row.name}));
    }
    AListView1->addTopLevelItems(rows);
    if (mode == SearchMode::Context) {
        pb1->setValue(0);
    } else if (!rows.isEmpty()) {
        pb1->setRange(0, static_cast<int>(rows.size()));
        pb1->setValue(1);
    }

    replaceItems(CB_S, CB_S_L, ContextSigns);
    replaceItems(CB_E, CB_E_L, ContextExams);
    Entree_Edition->setTabText(SignsTab, result.signTabTitle);
    Entree_Edition->setTabText(ExamsTab, result.examTabTitle);

    Save_diagnostics_parallele(false);

    const int retained = rowOfDiagnosis(result, JvEdit_dg->text());
    if (retained >= 0) {
        AListView1->setCurrentItem(AListView1->topLevelItem(retained));
    }
    keepDiagnosis = false;
    return false;
}

void TForm1::Sort_AListView1(int column, bool ascending) {
    QStringList keys;
    keys.reserve(AListView1->topLevelItemCount());
    for (int row = 0; row < AListView1->topLevelItemCount(); ++row) {
        keys.append(AListView1->topLevelItem(row)->text(column));
    }
    const std::vector<int> order = diagnosisSortOrder(keys, column, ascending);
    QTreeWidgetItem* current = AListView1->currentItem();
    const QList<QTreeWidgetItem*> selected = AListView1->selectedItems();
    QList<QTreeWidgetItem*> rows;
    for (int row = AListView1->topLevelItemCount() - 1; row >= 0; --row) {
        rows.prepend(AListView1->takeTopLevelItem(row));
    }
    QList<QTreeWidgetItem*> sorted;
    sorted.reserve(rows.size());
    for (const int row : order) {
        sorted.append(rows.at(row));
    }
    AListView1->addTopLevelItems(sorted);
    if (current != nullptr) {
        AListView1->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    }
    for (QTreeWidgetItem* row : selected) {
        row->setSelected(true);
    }
}

void TForm1::diagnosisColumnClicked(int column) {
    SortMarkHeader& header = AListView1->sortHeader();
    const bool ascending = header.mark(column) != SortMarkHeader::Mark::Ascending;
    Sort_AListView1(column, ascending);
    header.clearMarks();
    header.setMark(column, ascending, QPixmap(), true);
}

void TForm1::diagnosisClicked() {
    const QList<QTreeWidgetItem*> selected = AListView1->selectedItems();
    if (!selected.isEmpty()) {
        JvEdit_dg->setText(selected.first()->text(kNameColumn));
    }
}

void TForm1::diagnosisChosen() {
    const QList<QTreeWidgetItem*> selected = AListView1->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    Pathologies_doc->setCurrentIndex(SignsDoc);
    showEntryTab(PathologiesTab);
    ComboBox7->setCurrentIndex(ComboBox7->findText(selected.first()->text(kNameColumn)));
    ComboBox7Select();
    LB_Path_S->setFocus();
    LB_Path_S->setCurrentRow(0);
}

void TForm1::diagnosisSelectionChanged() {
    const QList<QTreeWidgetItem*> selected = AListView1->selectedItems();
    if (!selected.isEmpty()) {
        pb1->setRange(0, 100);
        pb1->setValue(percentageOf(selected.first()));
    }
}

void TForm1::diagnosisListEntered() {
    if (AListView1->topLevelItemCount() > 0 && AListView1->selectedItems().isEmpty()) {
        AListView1->setCurrentItem(AListView1->topLevelItem(0));
    }
    diagnosisSelectionChanged();
}

void TForm1::diagnosisListLeft() {
    const int rows = AListView1->topLevelItemCount();
    if (rows > 0) {
        pb1->setRange(0, rows);
        pb1->setValue(1);
    }
}

void TForm1::CB_CLSChange() {
    const auto sort = static_cast<SortCriterion>(CB_CLS->currentIndex());
    AListView1->headerItem()->setText(kPercentColumn, scoreColumnTitle(sort));
    if (Entree_Edition->currentIndex() == PathologiesTab) {
        showEntryTab(SignsTab);
    }
    if (SCList.isEmpty() && EC_List.isEmpty()) {
        return;
    }
    runSearch(SearchMode::List);
}

void TForm1::redrawSigns() {
    DrawSC(*RE_S->document(), SCList, RE_S->palette().color(QPalette::Text));
}

void TForm1::redrawExams() {
    DrawEC(*RE_E->document(), EC_List, RE_E->palette().color(QPalette::Text));
}

} // namespace symptora
