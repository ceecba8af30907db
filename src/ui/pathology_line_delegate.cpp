#include "ui/pathology_line_delegate.h"

#include <QPainter>

namespace symptora {

namespace {
constexpr int kTextMargin = 2;
const QColor kSelectedLine(0xFF6A6A);
const QColor kMarkedText(0x0000FF);
} // namespace

LinePaint pathologyLinePaint(int index, bool selected, bool inFormula, bool marked,
                             const QColor& oddLines) {
    const QColor background =
        selected ? kSelectedLine : (index % 2 != 0 ? oddLines : QColor(Qt::white));
    return {background, marked ? kMarkedText : QColor(Qt::black), inFormula};
}

PathologyLineDelegate::PathologyLineDelegate(QColor oddLines, LineTest inFormula, LineTest marked,
                                             QObject* parent)
    : QAbstractItemDelegate(parent), oddLines_(std::move(oddLines)),
      inFormula_(std::move(inFormula)), marked_(std::move(marked)) {}

LinePaint PathologyLineDelegate::linePaint(const QModelIndex& index, bool selected) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    return pathologyLinePaint(index.row(), selected, inFormula_(text), marked_(text), oddLines_);
}

void PathologyLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    const LinePaint line = linePaint(index, option.state.testFlag(QStyle::State_Selected));
    painter->save();
    painter->fillRect(option.rect, line.background);
    QFont font = option.font;
    font.setBold(line.bold);
    painter->setFont(font);
    painter->setPen(line.text);
    painter->drawText(option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

QSize PathologyLineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    QFont font = option.font;
    font.setBold(true);
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * kTextMargin,
            metrics.height() + 2};
}

} // namespace symptora
