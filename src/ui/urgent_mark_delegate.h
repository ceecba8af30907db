// The red mark of a diagnosis that must not be missed, painted over the name cell of either
// result list after the list's own painting of the cell.
#pragma once

#include <QColor>
#include <QPointer>
#include <QStyledItemDelegate>

namespace symptora {

// The item data role that says a row is urgent (set on its name cell).
inline constexpr int kUrgentRole = Qt::UserRole + 28;
inline const QColor kUrgentMarkColour{0xD7, 0x00, 0x00};

class UrgentMarkDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // inner paints the cell as the list always did; the mark goes on top.
    UrgentMarkDelegate(QAbstractItemDelegate* inner, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the mark stands in a cell: a disc at the right end, centred on the line.
    static QRect markRect(const QRect& cell);

private:
    QPointer<QAbstractItemDelegate> inner_;
};

} // namespace symptora
