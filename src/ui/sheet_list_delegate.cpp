#include "ui/sheet_list_delegate.h"

#include <QPainter>

namespace symptora {

namespace {
const QColor kOddRows(0xC0DCC0);
} // namespace

void SheetListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QRect rect = option.rect;
    QFont font = option.font;
    font.setBold(index.row() == 0);
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto draw = [&](const QColor& paper, const QColor& ink) {
        painter->fillRect(rect, paper);
        painter->setFont(font);
        painter->setPen(ink);
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
    };
    painter->save();
    // Fixed papers take a fixed ink: the look's text colour is light under the dark looks.
    draw(index.row() % 2 == 1 ? kOddRows : QColor(Qt::white), Qt::black);
    if (option.state.testFlag(QStyle::State_Selected)) {
        draw(option.palette.color(QPalette::Highlight), Qt::white);
    }
    painter->restore();
}

} // namespace symptora
