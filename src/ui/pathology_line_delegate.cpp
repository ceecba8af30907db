/*
 * Decides the colours and weight of a documentation line and hands them to the shared line
 * painter. When the view paints a row, linePaint reads its display text, puts it to the two tests
 * and passes the answers to pathologyLinePaint, which works from its arguments alone.
 */
#include "ui/pathology_line_delegate.h"

#include "ui/combo_color_delegate.h"

namespace symptora {

namespace {
const QColor kSelectedLine(0xFF6A6A);
const QColor kMarkedText(0x0000FF);
} // namespace

LinePaint pathologyLinePaint(int index, bool selected, bool inFormula, bool marked,
                             const QColor& oddLines) {
    // Selection comes before the striping; otherwise row 0 is white, row 1 takes oddLines and row
    // 2 is white again.
    const QColor background =
        selected ? kSelectedLine : (index % 2 != 0 ? oddLines : QColor(Qt::white));
    return {background, marked ? kMarkedText : QColor(Qt::black), inFormula};
}

PathologyLineDelegate::PathologyLineDelegate(QColor oddLines, LineTest inFormula, LineTest marked,
                                             QObject* parent)
    : QAbstractItemDelegate(parent), oddLines_(std::move(oddLines)),
      inFormula_(std::move(inFormula)), marked_(std::move(marked)) {}

LinePaint PathologyLineDelegate::linePaint(const QModelIndex& index, bool selected) const {
    // The tests receive the text and not the row, so lines with equal text get equal answers. Both
    // must be callable, since an empty std::function throws here.
    const QString text = index.data(Qt::DisplayRole).toString();
    return pathologyLinePaint(index.row(), selected, inFormula_(text), marked_(text), oddLines_);
}

void PathologyLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const LinePaint line = linePaint(index, option.state.testFlag(QStyle::State_Selected));
    paintLine(*painter, option, line, index.data(Qt::DisplayRole).toString(), Qt::AlignTop);
}

QSize PathologyLineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    return lineSizeHint(option, index.data(Qt::DisplayRole).toString());
}

} // namespace symptora
