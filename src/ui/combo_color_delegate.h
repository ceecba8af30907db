// Paints the lines of an owner-drawn list with the ComboColor rule and the list's colours.
#pragma once

#include "ui/combo_color.h"

#include <QAbstractItemDelegate>

namespace symptora {

// Paints one owner-drawn line: its background, then its text in the line's colour and weight,
// at the top or the vertical centre of the line (vertical).
void paintLine(QPainter& painter, const QStyleOptionViewItem& option, const LinePaint& line,
               const QString& text, Qt::Alignment vertical);
// The room a line of text takes, measured bold: the widest it is ever painted.
QSize lineSizeHint(const QStyleOptionViewItem& option, const QString& text);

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
