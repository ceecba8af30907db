// Painting of the sheet list: the working sheet in bold, striped rows, the selected row on
// the hot-track colour in white.
#pragma once

#include <QStyledItemDelegate>

namespace symptora {

class SheetListDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace symptora
