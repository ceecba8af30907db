/*
 * Paints a flat list with coloured rows or columns, grid lines and a background picture, and sorts
 * it on header clicks. A click passes through headerClicked to the installed handler; the built-in
 * one calls sortOnColumn, which settles direction and mark, gets the new order from
 * insertionSortOrder and hands it to reorderRows. The delegate asks the view for colours while
 * painting, so colour setters only need a repaint. Picture settings are first stored, then copied
 * by applyBackgroundPicture into the applied fields that paintEvent reads.
 */
#include "ui/advanced_list_view.h"

#include "ui/list_sort.h"
#include "ui/sort_mark_header.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace symptora {

namespace {

// Gives every cell the colours of the view's painting style, and draws the grid lines.
class RowColorDelegate final : public QStyledItemDelegate {
public:
    // The view is also the Qt parent, so it deletes the delegate and the reference stays valid for
    // the delegate's use.
    explicit RowColorDelegate(TAdvancedListView& view) : QStyledItemDelegate(&view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // The lines come after the cell so that its background does not cover them; save and
        // restore keep the pen from carrying over to the next cell.
        if (view_.gridLines()) {
            painter->save();
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->restore();
        }
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base class fills the option from the model first, so the view's colours replace
        // those an item may carry itself.
        QStyledItemDelegate::initStyleOption(option, index);
        if (const auto colors = view_.cellColors(index.row(), index.column())) {
            option->backgroundBrush = colors->background;
            option->palette.setColor(QPalette::Text, colors->text);
        }
    }

private:
    TAdvancedListView& view_;
};

} // namespace

std::optional<CellPaint> cellPaint(TCustomType style, int row, int column, const CellPaint& impair,
                                   const CellPaint& pair) {
    switch (style) {
    case TCustomType::ctLine:
        // Rows count from 0, so the first, third and fifth rows on screen (0, 2, 4) take the
        // impair colours.
        return row % 2 == 0 ? impair : pair;
    case TCustomType::ctColum:
        // The caption cell, then sub-items 1, 2, ...: odd sub-items take the pair colours.
        return column % 2 != 0 ? pair : impair;
    case TCustomType::ctNone:
    case TCustomType::ctFixedImageBackGround:
    case TCustomType::ctRepeatImageBackGround:
        break;
    }
    // The picture styles get no cell colours, since a filled cell would hide the picture behind
    // it.
    return std::nullopt;
}

QPixmap defaultSortMark(bool ascending, const QPalette& palette) {
    QPixmap mark(SortMarkHeader::kMarkSize, SortMarkHeader::kMarkSize);
    mark.fill(palette.color(QPalette::Button));
    QPainter painter(&mark);
    // Ascending puts the base at the bottom and the apex at the top, so the mark points up;
    // descending mirrors it. Coordinates run from 0 to 9 within the 10-pixel mark.
    const QPoint base1 = ascending ? QPoint(0, 9) : QPoint(0, 0);
    const QPoint base2 = ascending ? QPoint(9, 9) : QPoint(9, 0);
    const QPoint apex = ascending ? QPoint(5, 0) : QPoint(5, 9);
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(base1, base2);
    painter.drawLine(base2, apex);
    painter.setPen(palette.color(QPalette::Base));
    painter.drawLine(apex, base1);
    return mark;
}

TAdvancedListView::TAdvancedListView(QWidget* parent)
    : QTreeWidget(parent), header_(new SortMarkHeader(this)) {
    setHeader(header_);
    // Needed although autoSort_ already starts true: this call is what puts the sort into
    // headerClick_, which starts empty.
    setAutoSortOnHeaderClick(true);
    // The tree view makes its header clickable only for its own sorting: ours needs the clicks.
    header_->setSectionsClickable(true);
    // Report style: one flat row per item, whole rows selected, nothing edited in place.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setItemDelegate(new RowColorDelegate(*this));
    // Connected once for good; changing the click behaviour only swaps headerClick_.
    connect(header_, &QHeaderView::sectionClicked, this, &TAdvancedListView::headerClicked);
}

TAdvancedListView::~TAdvancedListView() = default;

QColor TAdvancedListView::ColorImpair() const {
    // The palette is asked on each call, so an unset colour follows later palette changes.
    return colorImpair_.isValid() ? colorImpair_ : palette().color(QPalette::Base);
}

void TAdvancedListView::setColorImpair(const QColor& color) {
    colorImpair_ = color;
    repaintRows();
}

void TAdvancedListView::setColorPair(const QColor& color) {
    colorPair_ = color;
    repaintRows();
}

void TAdvancedListView::setTextColorImpair(const QColor& color) {
    textColorImpair_ = color;
    repaintRows();
}

void TAdvancedListView::setTextColorPair(const QColor& color) {
    textColorPair_ = color;
    repaintRows();
}

void TAdvancedListView::setCustomStyle(TCustomType style) {
    customStyle_ = style;
    // The only call that applies a picture, so the picture and its offsets take effect when the
    // style is set after them.
    applyBackgroundPicture();
    repaintRows();
}

void TAdvancedListView::setDisplayArrow(bool on) {
    displayArrow_ = on;
    if (on) {
        // Before the first sort colonne_ is -1, and drawHeaderMarks then draws nothing.
        drawHeaderMarks(colonne_);
    } else {
        header_->clearMarks();
    }
}

void TAdvancedListView::setDisplayArrowPosition(TArrowDisplayPosition position) {
    arrowPosition_ = position;
    if (displayArrow_) {
        drawHeaderMarks(colonne_);
    }
}

void TAdvancedListView::setUserArrowUp(const QPixmap& picture) {
    userArrowUp_ = picture.copy();
    if (displayArrow_) {
        drawHeaderMarks(colonne_);
    }
}

void TAdvancedListView::setUserArrowDown(const QPixmap& picture) {
    userArrowDown_ = picture.copy();
    if (displayArrow_) {
        drawHeaderMarks(colonne_);
    }
}

void TAdvancedListView::setDefaultSortColumn(int column) {
    // The index is kept even when it is out of range. As the sort goes the way of a click, setting
    // the current sort column again reverses its direction.
    defaultSortColumn_ = column;
    if (column >= 0 && column < columnCount()) {
        sortOnColumn(column);
    }
}

void TAdvancedListView::setGridLines(bool on) {
    gridLines_ = on;
    repaintRows();
}

std::optional<CellPaint> TAdvancedListView::cellColors(int row, int column) const {
    return cellPaint(customStyle_, row, column, {ColorImpair(), textColorImpair_},
                     {colorPair_, textColorPair_});
}

void TAdvancedListView::headerClicked(int column) {
    if (headerClick_) {
        headerClick_(*this, column);
    }
}

void TAdvancedListView::setAutoSortOnHeaderClick(bool on) {
    autoSort_ = on;
    if (on) {
        headerClick_ = [](TAdvancedListView& view, int column) { view.sortOnColumn(column); };
    } else {
        headerClick_ = nullptr;
    }
}

void TAdvancedListView::sortOnColumn(int column) {
    bool canSort = true;
    bool changeHeaderImage = true;
    // The handler changes both flags by reference. A refusal returns before colonne_ and the
    // direction change, so the next click behaves as if this one had not happened.
    if (beforeSort_) {
        beforeSort_(*this, column, canSort, changeHeaderImage);
        if (!canSort) {
            return;
        }
    }
    // Must run before colonne_ is overwritten. Clicks on columns 2, 2 and 1 give ascending,
    // descending and ascending.
    ordreCroissant_ = column == colonne_ ? !ordreCroissant_ : true;
    colonne_ = column;
    if (displayArrow_ && changeHeaderImage) {
        drawHeaderMarks(column);
    }
    QStringList keys;
    keys.reserve(topLevelItemCount());
    for (int row = 0; row < topLevelItemCount(); ++row) {
        // A row without that sub-item sorts under the empty key.
        keys.append(topLevelItem(row)->text(column));
    }
    // The keys were gathered in the present row order, so the indices returned are the current row
    // numbers that reorderRows expects.
    reorderRows(insertionSortOrder(keys, ordreCroissant_));
    if (afterSort_) {
        afterSort_(*this, column);
    }
}

void TAdvancedListView::drawHeaderMarks(int column) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    header_->clearMarks();
    QPixmap picture;
    // Once the owner has given one picture, the direction without one gets the generated mark;
    // with neither given, setMark receives a null picture.
    if (!userArrowUp_.isNull() || !userArrowDown_.isNull()) {
        const QPixmap& user = ordreCroissant_ ? userArrowUp_ : userArrowDown_;
        picture = user.isNull() ? defaultSortMark(ordreCroissant_, palette()) : user;
    }
    header_->setMark(column, ordreCroissant_, picture,
                     arrowPosition_ == TArrowDisplayPosition::adRight);
}

void TAdvancedListView::reorderRows(const std::vector<int>& order) {
    // The earlier state is restored at the end, so a caller that had already switched updates off
    // finds them still off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // Current and selected items are remembered as pointers before the rows leave the tree,
    // because taking them out loses both states. takeChildren does not delete the items, so the
    // pointers stay valid.
    QTreeWidgetItem* current = currentItem();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    const QList<QTreeWidgetItem*> rows = invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> ordered;
    ordered.reserve(rows.size());
    // The order must hold each row index exactly once: {2, 0, 1} puts old row 2 first, while an
    // index left out would leave its item outside the tree with no owner.
    for (const int row : order) {
        ordered.append(rows[row]);
    }
    addTopLevelItems(ordered);
    if (current != nullptr) {
        // NoUpdate moves the current item without touching the selection, which the loop below
        // restores by itself.
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    }
    for (QTreeWidgetItem* item : selected) {
        item->setSelected(true);
    }
    setUpdatesEnabled(updates);
}

void TAdvancedListView::applyBackgroundPicture() {
    const bool imageStyle = customStyle_ == TCustomType::ctFixedImageBackGround ||
                            customStyle_ == TCustomType::ctRepeatImageBackGround;
    // A list without a parent widget when the style is set gets no picture; the null pixmap in the
    // other branch is what tells paintEvent to skip it.
    if (parentWidget() != nullptr && imageStyle && !backgroundPicture_.isNull()) {
        appliedPicture_ = backgroundPicture_;
        appliedRepeat_ = customStyle_ == TCustomType::ctRepeatImageBackGround;
        appliedOffsetX_ = pictureOffsetX_;
        appliedOffsetY_ = pictureOffsetY_;
    } else {
        appliedPicture_ = QPixmap();
    }
}

void TAdvancedListView::repaintRows() {
    // Rows are drawn on the viewport, so updating the widget itself would not repaint them.
    viewport()->update();
}

void TAdvancedListView::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        repaintRows();
    }
}

void TAdvancedListView::paintEvent(QPaintEvent* event) {
    if (!appliedPicture_.isNull()) {
        // This painter must end with the block: Qt allows one active painter per device, and the
        // base class opens its own on the viewport to draw the rows over the picture.
        QPainter painter(viewport());
        const QRect area = viewport()->rect();
        if (appliedRepeat_) {
            painter.drawTiledPixmap(area, appliedPicture_);
        } else {
            // The offset is a percentage of the free space: a 100-pixel picture in a 300-pixel
            // area at 50 starts at 200 * 50 / 100 = 100, centred. A picture larger than the area
            // gives a negative start and is cropped.
            const int x = (area.width() - appliedPicture_.width()) * appliedOffsetX_ / 100;
            const int y = (area.height() - appliedPicture_.height()) * appliedOffsetY_ / 100;
            painter.drawPixmap(x, y, appliedPicture_);
        }
    }
    QTreeWidget::paintEvent(event);
}

void TAdvancedListView::scrollContentsBy(int dx, int dy) {
    QTreeWidget::scrollContentsBy(dx, dy);
    // A picture that stays in place cannot be scrolled with the rows.
    if (!appliedPicture_.isNull()) {
        repaintRows();
    }
}

} // namespace symptora
