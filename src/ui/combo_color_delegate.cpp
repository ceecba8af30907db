/*
 * Draws list lines itself, without the widget style. For each row the delegate asks ComboColor for
 * the colours and passes them to paintLine, while lineSizeHint reserves the room with the same
 * margin.
 */
#include "ui/combo_color_delegate.h"

#include <QPainter>

namespace symptora {

namespace {
constexpr int kTextMargin = 2;
}

void paintLine(QPainter& painter, const QStyleOptionViewItem& option, const LinePaint& line,
               const QString& text, Qt::Alignment vertical) {
    // The painter is shared with the view, so the font and pen set here must not leak into the
    // next line.
    painter.save();
    painter.fillRect(option.rect, line.background);
    QFont font = option.font;
    font.setBold(line.bold);
    painter.setFont(font);
    painter.setPen(line.text);
    painter.drawText(option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                     Qt::AlignLeft | vertical | Qt::TextSingleLine, text);
    painter.restore();
}

QSize lineSizeHint(const QStyleOptionViewItem& option, const QString& text) {
    QFont font = option.font;
    // Measuring bold means a line that turns bold when selected still fits; a text 100 pixels wide
    // asks for 100 + 2 × 2 = 104.
    font.setBold(true);
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text) + 2 * kTextMargin, metrics.height() + 2};
}

ComboColorDelegate::ComboColorDelegate(ComboColorScheme scheme, QObject* parent)
    : QAbstractItemDelegate(parent), scheme_(std::move(scheme)) {}

void ComboColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const LinePaint line =
        ComboColor(index.row(), option.state.testFlag(QStyle::State_Selected), scheme_);
    paintLine(*painter, option, line, index.data(Qt::DisplayRole).toString(), Qt::AlignVCenter);
}

QSize ComboColorDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    return lineSizeHint(option, index.data(Qt::DisplayRole).toString());
}

} // namespace symptora
