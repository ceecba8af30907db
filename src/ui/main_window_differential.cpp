// "Diagnostics proches" and "Pourquoi ?" in the results area: the near misses painted, the
// explanation of the row selected in either list, and their commands bound to the session.
#include "presentation/case_differential.h"
#include "presentation/case_session.h"
#include "ui/advanced_list_view.h"
#include "ui/diagnosis_sort.h"
#include "ui/main_window.h"
#include "ui/sort_mark_header.h"
#include "ui/urgent_mark_delegate.h"

#include <QAction>
#include <QListWidget>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Fills the list of near misses and the explanation list, and passes the choices made in them on
// to the session. Selecting or clicking a row in either diagnosis list stores its name in
// explained_, and paintExplanation rebuilds the explanation from that name alone. Both diagnosis
// lists must therefore keep the name in the same column. Double clicks lead on from there: a near
// miss opens its documentation, and an explanation line that carries a sign hands it to the
// session.
constexpr int kNameColumn = 1;
// Set only on the lines that name a sign to look for; whyLineChosen finds an empty string on the
// others and ignores them.
constexpr int kSignRole = Qt::UserRole + 1;

const QColor kHeadingInk(0x00, 0x00, 0x9F);

// The urgent mark and its tooltip on every cell of a row.
void markUrgent(QTreeWidgetItem* item, bool urgent) {
    // False leaves an earlier mark in place, so a row loses its mark only by being built anew.
    if (!urgent) {
        return;
    }
    item->setData(kNameColumn, kUrgentRole, true);
    for (int column = 0; column < item->columnCount(); ++column) {
        item->setToolTip(column, QString::fromUtf16(kUrgentTooltip));
    }
}

} // namespace

void TForm1::connectDifferential() {
    // The near misses sort as the evoked diagnoses do: "%" as numbers, the texts ignoring case.
    nearMissList->setOnColumnClick([](TAdvancedListView& list, int column) {
        SortMarkHeader& header = list.sortHeader();
        // Read before the marks are cleared: a first click on a column sorts it upwards, a second
        // downwards, a third upwards again.
        const bool ascending = header.mark(column) != SortMarkHeader::Mark::Ascending;
        QStringList keys;
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            keys.append(list.topLevelItem(row)->text(column));
        }
        list.reorderRows(diagnosisSortOrder(keys, column, ascending));
        header.clearMarks();
        header.setMark(column, ascending, QPixmap(), true);
    });
    connect(AListView1, &QTreeWidget::itemSelectionChanged, this,
            [this] { explainSelectedRow(AListView1); });
    connect(nearMissList, &QTreeWidget::itemSelectionChanged, this,
            [this] { explainSelectedRow(nearMissList); });
    // A click on the row already selected explains it again after the other list's.
    connect(AListView1, &QTreeWidget::itemClicked, this,
            [this] { explainSelectedRow(AListView1); });
    connect(nearMissList, &QTreeWidget::itemClicked, this,
            [this] { explainSelectedRow(nearMissList); });
    connect(nearMissList, &QTreeWidget::itemDoubleClicked, this, &TForm1::nearMissChosen);
    connect(whyList, &QListWidget::itemDoubleClicked, this, &TForm1::whyLineChosen);
    connect(MI_IgnorerEntree, &QAction::triggered, this, &TForm1::ignoreMissingEntry);
    // Gives the list its content before any row has been selected.
    paintExplanation();
}

void TForm1::paintNearMisses() {
    const SearchResult& result = session_->result();
    nearMissList->clear();
    QList<QTreeWidgetItem*> rows;
    for (const NearMiss& miss : result.nearMisses) {
        // The name has to stay second, at kNameColumn, where the explanation, the documentation
        // and the ignore command read it.
        auto* item = new QTreeWidgetItem(QStringList{miss.percentage, miss.name, miss.missing});
        markUrgent(item, miss.urgent);
        rows.append(item);
    }
    // The items were made without a parent; from here the list owns them, and its clear() deletes
    // them.
    nearMissList->addTopLevelItems(rows);
    // With three near misses the tab reads "Diagnostics proches (3)".
    resultTabs->setTabText(NearMissTab, u"Diagnostics proches (%1)"_s.arg(rows.size()));
}

void TForm1::markUrgentRows() {
    const std::vector<DiagnosisRow>& rows = session_->result().rows;
    for (int row = 0; row < AListView1->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = AListView1->topLevelItem(row);
        // Rows are paired by position, so this is right only while the list is in the order of the
        // result, before any sorting. List rows beyond the result are skipped.
        if (static_cast<size_t>(row) < rows.size()) {
            markUrgent(item, rows[static_cast<size_t>(row)].urgent);
        }
    }
}

void TForm1::explainSelectedRow(TAdvancedListView* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // An empty selection keeps explained_, so the explanation stays when a list is cleared.
    if (selected.isEmpty()) {
        return;
    }
    explained_ = selected.first()->text(kNameColumn);
    paintExplanation();
}

void TForm1::paintExplanation() {
    whyList->clear();
    const std::optional<DiagnosisExplanation> why = session_->differential().explain(explained_);
    if (!why) {
        auto* hint =
            new QListWidgetItem(u"Sélectionnez un diagnostic de l'une des deux listes."_s, whyList);
        hint->setForeground(Qt::darkGray);
        return;
    }
    using Kind = ExplanationLine::Kind;
    for (const ExplanationLine& line : explanationLines(*why)) {
        // Details and signs to look for are indented in normal weight; the other kinds stand at
        // the margin in bold.
        const bool indented = line.kind == Kind::Detail || line.kind == Kind::LookFor;
        auto* item = new QListWidgetItem((indented ? u"    "_s : QString()) + line.text, whyList);
        QFont font = whyList->font();
        font.setBold(!indented);
        item->setFont(font);
        item->setForeground(line.kind == Kind::Heading ? kHeadingInk : QColor(Qt::black));
        if (line.kind == Kind::LookFor) {
            item->setData(kSignRole, line.sign);
            item->setToolTip(u"Double-cliquez pour l'ajouter à la formule avec « and »"_s);
        }
        // Has to follow the general colouring above, which would otherwise paint the urgent title
        // black.
        if (line.kind == Kind::Title && why->urgent) {
            item->setForeground(kUrgentMarkColour);
        }
    }
}

void TForm1::nearMissChosen() {
    const QList<QTreeWidgetItem*> selected = nearMissList->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    documentPathology(selected.first()->text(kNameColumn), SignsDoc);
    // Comes after the documentation call, because displaying a pathology refills LB_Path_S. Enter
    // then carries the first sign to the sign box.
    LB_Path_S->setFocus();
    LB_Path_S->setCurrentRow(0);
}

void TForm1::ignoreMissingEntry() {
    const QList<QTreeWidgetItem*> selected = nearMissList->selectedItems();
    // A copy of the name, still usable after the call below even if the rows are rebuilt. It is
    // empty when nothing is selected.
    const QString name = selected.isEmpty() ? QString() : selected.first()->text(kNameColumn);
    if (!session_->differential().ignoreMissingEntry(name)) {
        return;
    }
    // The near miss is now evoked: shown, selected and explained in the main list.
    resultTabs->setCurrentWidget(AListView1);
    for (int row = 0; row < AListView1->topLevelItemCount(); ++row) {
        if (AListView1->topLevelItem(row)->text(kNameColumn) == name) {
            // Changing the selection also runs explainSelectedRow, which paints the explanation.
            AListView1->setCurrentItem(AListView1->topLevelItem(row));
            break;
        }
    }
}

void TForm1::whyLineChosen(QListWidgetItem* item) {
    const QString sign = item != nullptr ? item->data(kSignRole).toString() : QString();
    if (!sign.isEmpty()) {
        session_->differential().enterSignToLookFor(sign);
    }
}

} // namespace symptora
