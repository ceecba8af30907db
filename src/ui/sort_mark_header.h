// The header of the sortable list view: draws the sort mark beside the sorted column's caption.
#pragma once

#include <QHeaderView>
#include <QPixmap>

namespace symptora {

class SortMarkHeader final : public QHeaderView {
    Q_OBJECT
public:
    enum class Mark { None, Ascending, Descending };

    explicit SortMarkHeader(QWidget* parent);

    void clearMarks();
    // Marks column; with a null picture the style's own sort arrow is drawn.
    void setMark(int column, bool ascending, const QPixmap& picture, bool rightOfCaption);

    Mark mark(int column) const;
    bool markRightOfCaption() const { return rightOfCaption_; }
    const QPixmap& markPicture() const { return picture_; }

    static constexpr int kMarkSize = 10;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    int column_ = -1;
    bool ascending_ = true;
    bool rightOfCaption_ = true;
    QPixmap picture_;
};

} // namespace symptora
