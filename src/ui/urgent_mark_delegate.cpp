/*
 * Draws a list cell and then, when the index carries a true kUrgentRole, a round mark with an
 * exclamation point on top. The cell itself and its size come from the inner delegate while that
 * exists, otherwise from QStyledItemDelegate; markRect decides where the disc goes.
 */
#include "ui/urgent_mark_delegate.h"

#include <QPainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace symptora {

UrgentMarkDelegate::UrgentMarkDelegate(QAbstractItemDelegate* inner, QObject* parent)
    : QStyledItemDelegate(parent), inner_(inner) {}

QRect UrgentMarkDelegate::markRect(const QRect& cell) {
    // Four pixels of the height are left free, within 8 to 12: a cell 14 high gives 10, one 30
    // high gives 12, and one 10 high gives 8 rather than 6.
    const int side = std::max(8, std::min(12, cell.height() - 4));
    return {cell.right() - side - 3, cell.center().y() - side / 2, side, side};
}

void UrgentMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // inner_ is a QPointer, so it turns null if the inner delegate is destroyed first.
    if (inner_ != nullptr) {
        inner_->paint(painter, option, index);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    if (!index.data(kUrgentRole).toBool()) {
        return;
    }
    const QRect mark = markRect(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::white, 1));
    painter->setBrush(kUrgentMarkColour);
    painter->drawEllipse(mark);
    QFont font = option.font;
    font.setBold(true);
    font.setPixelSize(std::max(6, mark.height() - 3));
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(mark, Qt::AlignCenter, u"!"_s);
    painter->restore();
}

QSize UrgentMarkDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    return inner_ != nullptr ? inner_->sizeHint(option, index)
                             : QStyledItemDelegate::sizeHint(option, index);
}

} // namespace symptora
