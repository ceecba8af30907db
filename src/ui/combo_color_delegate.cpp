#include "ui/combo_color_delegate.h"

#include <QPainter>

namespace symptora {

namespace {
constexpr int kTextMargin = 2;
}

ComboColorDelegate::ComboColorDelegate(ComboColorScheme scheme, QObject* parent)
    : QAbstractItemDelegate(parent), scheme_(std::move(scheme)) {}

void ComboColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const LinePaint line =
        ComboColor(index.row(), option.state.testFlag(QStyle::State_Selected), scheme_);
    painter->save();
    painter->fillRect(option.rect, line.background);
    QFont font = option.font;
    font.setBold(line.bold);
    painter->setFont(font);
    painter->setPen(line.text);
    painter->drawText(option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize ComboColorDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QFont font = option.font;
    font.setBold(true);
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * kTextMargin,
            metrics.height() + 2};
}

} // namespace symptora
