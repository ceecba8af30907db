// Paints the sign and exam lines of the Pathologies tab: bold when the line is in the
// formula, blue when the knowledge base marks it, alternating colours, the selection red.
#pragma once

#include "ui/combo_color.h"

#include <QAbstractItemDelegate>
#include <functional>

namespace symptora {

// How a documentation line is painted. Lines of odd index take oddLines, the others white;
// the selected line is filled with #FF6A6A and keeps its text colour and weight.
LinePaint pathologyLinePaint(int index, bool selected, bool inFormula, bool marked,
                             const QColor& oddLines);

inline const QColor kDocSignLines{0xCAFFCA};
inline const QColor kDocExamLines{0xE2EBF5};

class PathologyLineDelegate final : public QAbstractItemDelegate {
    Q_OBJECT
public:
    // inFormula and marked are asked about each line as it is painted.
    using LineTest = std::function<bool(const QString& line)>;
    PathologyLineDelegate(QColor oddLines, LineTest inFormula, LineTest marked, QObject* parent);

    // How the line at index is painted, selected or not.
    LinePaint linePaint(const QModelIndex& index, bool selected) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor oddLines_;
    LineTest inFormula_;
    LineTest marked_;
};

} // namespace symptora
