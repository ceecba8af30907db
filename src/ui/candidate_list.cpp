/*
 * A single-selection list whose lines are painted by ComboColorDelegate and which turns Enter into
 * a signal for its owner.
 */
#include "ui/candidate_list.h"

#include "ui/combo_color_delegate.h"

#include <QKeyEvent>

namespace symptora {

namespace {

const QColor kGreenLines(0x6CFF6C);

ComboColorScheme candidateColors(bool bold) {
    return {Qt::white, kGreenLines, Qt::black, bold, QColor(0xD70000), Qt::white};
}

} // namespace

CandidateList::CandidateList(bool bold, QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new ComboColorDelegate(candidateColors(bold), this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    QFont listFont = font();
    listFont.setBold(bold);
    setFont(listFont);
}

QString CandidateList::selectedLine() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void CandidateList::setLines(const QStringList& lines) {
    clear();
    addItems(lines);
    // With no current row, selectedLine stays empty until the user picks a line of the new set.
    setCurrentRow(-1);
}

void CandidateList::keyPressEvent(QKeyEvent* event) {
    // Enter stops here: accepted and kept from QListWidget, it does not travel on to a parent
    // dialog's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace symptora
