// Paints the lines of an owner-drawn list with the ComboColor rule and the list's colours.
#pragma once

#include "ui/combo_color.h"

#include <QAbstractItemDelegate>

namespace symptora {

class ComboColorDelegate final : public QAbstractItemDelegate {
    Q_OBJECT
public:
    ComboColorDelegate(ComboColorScheme scheme, QObject* parent);

    const ComboColorScheme& scheme() const { return scheme_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ComboColorScheme scheme_;
};

} // namespace symptora
