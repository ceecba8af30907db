/*
 * Draws a horizontal header in which one column can carry a sort mark right beside its caption
 * text. setMark and clearMarks only store the state and ask for a repaint; paintSection then draws
 * the marked column in pieces and leaves the others to QHeaderView. The mark is for display only:
 * nothing here sorts.
 */
#include "ui/sort_mark_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace symptora {

namespace {
constexpr int kGap = 4;
}

SortMarkHeader::SortMarkHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
}

void SortMarkHeader::clearMarks() {
    // No section has the logical index -1, so painting finds no marked column.
    column_ = -1;
    picture_ = QPixmap();
    viewport()->update();
}

void SortMarkHeader::setMark(int column, bool ascending, const QPixmap& picture,
                             bool rightOfCaption) {
    column_ = column;
    ascending_ = ascending;
    picture_ = picture;
    rightOfCaption_ = rightOfCaption;
    viewport()->update();
}

SortMarkHeader::Mark SortMarkHeader::mark(int column) const {
    // After clearMarks column_ is -1, so the second test keeps a query for column -1 from matching
    // it.
    if (column != column_ || column < 0) {
        return Mark::None;
    }
    return ascending_ ? Mark::Ascending : Mark::Descending;
}

void SortMarkHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (logicalIndex != column_ || !rect.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    // The style's own indicator is switched off, or it could appear in addition to the mark drawn
    // below.
    option.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    // The caption keeps its alignment in the room that the mark leaves beside it.
    QRect labelRect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    const int room = kMarkSize + kGap;
    if (rightOfCaption_) {
        labelRect.setRight(labelRect.right() - room);
    } else {
        labelRect.setLeft(labelRect.left() + room);
    }
    QStyleOptionHeader label = option;
    label.rect = labelRect;
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);

    // The mark follows the text, not the section's edge. For a label 80 wide from x = 4 and the
    // mark on the right, 66 remain; a centred caption 30 wide starts at 22 and the mark at 22 + 30
    // + 4 = 56. A caption too long counts as 66, which keeps the mark inside the label's first
    // area.
    const int textWidth =
        std::min(QFontMetrics(font()).horizontalAdvance(option.text), labelRect.width());
    int textLeft = labelRect.left();
    if (option.textAlignment & Qt::AlignRight) {
        // QRect::right() is the last pixel inside, hence the + 1.
        textLeft = labelRect.right() + 1 - textWidth;
    } else if (option.textAlignment & Qt::AlignHCenter) {
        textLeft = labelRect.left() + (labelRect.width() - textWidth) / 2;
    }
    const int markLeft = rightOfCaption_ ? textLeft + textWidth + kGap : textLeft - room;
    const QRect markRect(markLeft, rect.center().y() - kMarkSize / 2, kMarkSize, kMarkSize);
    if (!picture_.isNull()) {
        painter->drawPixmap(markRect, picture_);
    } else {
        QStyleOptionHeader arrow = option;
        arrow.rect = markRect;
        // The style draws what its own headers show for this order.
        arrow.sortIndicator =
            ascending_ ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
    }
    painter->restore();
}

QSize SortMarkHeader::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Every column gets the extra 14 pixels, marked or not, so its suggested width stays the same
    // when the mark moves.
    size.rwidth() += kMarkSize + kGap;
    return size;
}

} // namespace symptora
