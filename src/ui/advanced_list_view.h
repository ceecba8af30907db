// The program's own table of results: a report-style list with row or column colours, a
// background picture and a built-in sort on header click with a mark in the sorted header.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QTreeWidget>
#include <functional>
#include <optional>

namespace symptora {

class SortMarkHeader;

enum class TCustomType { ctNone, ctColum, ctLine, ctFixedImageBackGround, ctRepeatImageBackGround };
enum class TArrowDisplayPosition { adLeft, adRight };

struct CellPaint {
    QColor background;
    QColor text;
    friend bool operator==(const CellPaint&, const CellPaint&) = default;
};

// The colours of the cell at (row, column) under style; nothing for the styles without colours
// of their own.
std::optional<CellPaint> cellPaint(TCustomType style, int row, int column, const CellPaint& impair,
                                   const CellPaint& pair);

// The generated 10 × 10 sort marks, drawn with the colours of palette.
QPixmap defaultSortMark(bool ascending, const QPalette& palette);

class TAdvancedListView : public QTreeWidget {
    Q_OBJECT
public:
    using BeforeSortHandler = std::function<void(TAdvancedListView& sender, int column,
                                                 bool& canSort, bool& changeHeaderImage)>;
    using ColumnHandler = std::function<void(TAdvancedListView& sender, int column)>;

    explicit TAdvancedListView(QWidget* parent = nullptr);
    ~TAdvancedListView() override;

    // An invalid colour stands for the window colour of the palette.
    QColor ColorImpair() const;
    void setColorImpair(const QColor& color);
    QColor ColorPair() const { return colorPair_; }
    void setColorPair(const QColor& color);
    QColor TextColorImpair() const { return textColorImpair_; }
    void setTextColorImpair(const QColor& color);
    QColor TextColorPair() const { return textColorPair_; }
    void setTextColorPair(const QColor& color);

    TCustomType CustomStyle() const { return customStyle_; }
    void setCustomStyle(TCustomType style);

    bool AutoSortOnHeaderClick() const { return autoSort_; }
    // True installs the built-in sort as the header-click handler, in place of any other;
    // false leaves no handler at all.
    void setAutoSortOnHeaderClick(bool on);

    const QPixmap& BackgroundPicture() const { return backgroundPicture_; }
    void setBackgroundPicture(const QPixmap& picture) { backgroundPicture_ = picture; }
    int PictureOffsetX() const { return pictureOffsetX_; }
    void setPictureOffsetX(int percent) { pictureOffsetX_ = percent; }
    int PictureOffsetY() const { return pictureOffsetY_; }
    void setPictureOffsetY(int percent) { pictureOffsetY_ = percent; }
    // The picture drawn behind the rows, null when none is applied.
    const QPixmap& appliedBackground() const { return appliedPicture_; }

    bool DisplayArrow() const { return displayArrow_; }
    // Switching the mark off also clears the mark already shown.
    void setDisplayArrow(bool on);
    TArrowDisplayPosition DisplayArrowPosition() const { return arrowPosition_; }
    void setDisplayArrowPosition(TArrowDisplayPosition position);
    const QPixmap& UserArrowUp() const { return userArrowUp_; }
    void setUserArrowUp(const QPixmap& picture);
    const QPixmap& UserArrowDown() const { return userArrowDown_; }
    void setUserArrowDown(const QPixmap& picture);

    int DefaultSortColumn() const { return defaultSortColumn_; }
    // Sorts column as a click on its header would, whatever AutoSortOnHeaderClick says;
    // an index outside the columns does nothing.
    void setDefaultSortColumn(int column);

    void setGridLines(bool on);
    bool gridLines() const { return gridLines_; }

    void setOnColumnClickBeforeSort(BeforeSortHandler handler) { beforeSort_ = std::move(handler); }
    void setOnColumnClickAfterSort(ColumnHandler handler) { afterSort_ = std::move(handler); }
    // A handler of the owner window replaces the built-in sort on header clicks.
    void setOnColumnClick(ColumnHandler handler) { headerClick_ = std::move(handler); }

    // The current sort column (-1: none) and direction.
    int Colonne() const { return colonne_; }
    bool OrdreCroissant() const { return ordreCroissant_; }

    // The built-in sort on column, as a header click runs it.
    void sortOnColumn(int column);
    // The rows put in order (row indices in their new places) in one update, each keeping
    // its texts, current and selected states: what an owner's own sort ends with.
    void reorderRows(const std::vector<int>& order);

    SortMarkHeader& sortHeader() const { return *header_; }

    // The colours of the cell at (row, column), nothing when the style gives none.
    std::optional<CellPaint> cellColors(int row, int column) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void headerClicked(int column);
    void drawHeaderMarks(int column);
    void applyBackgroundPicture();
    void repaintRows();

    SortMarkHeader* header_;
    QColor colorImpair_; // invalid: window colour
    QColor colorPair_{0xF7, 0xF7, 0xF7};
    QColor textColorImpair_{Qt::black};
    QColor textColorPair_{Qt::black};
    TCustomType customStyle_ = TCustomType::ctLine;
    bool autoSort_ = true;
    QPixmap backgroundPicture_;
    int pictureOffsetX_ = 0;
    int pictureOffsetY_ = 0;
    QPixmap appliedPicture_;
    bool appliedRepeat_ = false;
    int appliedOffsetX_ = 0;
    int appliedOffsetY_ = 0;
    bool displayArrow_ = true;
    TArrowDisplayPosition arrowPosition_ = TArrowDisplayPosition::adRight;
    QPixmap userArrowUp_;
    QPixmap userArrowDown_;
    int defaultSortColumn_ = 0;
    bool gridLines_ = false;
    BeforeSortHandler beforeSort_;
    ColumnHandler afterSort_;
    // What a header click runs: the built-in sort, the owner's handler, or nothing.
    ColumnHandler headerClick_;
    int colonne_ = -1;
    bool ordreCroissant_ = true;
};

} // namespace symptora
