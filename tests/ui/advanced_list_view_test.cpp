/*
 * Checks the row order computed for a sort, the list view that sorts when its header is clicked,
 * and the colours, marks and pictures it paints. A click goes either to the built-in sort, with a
 * handler before and one after it, or to a handler of the owner. The sort leaves its result in the
 * row order, Colonne, OrdreCroissant and the header marks, which the tests read back. The ordering
 * and cell colour functions are tested without a window; the fixture shows a real one, because
 * clicks and screen grabs need a laid-out view.
 */
#include "ui/advanced_list_view.h"
#include "ui/list_sort.h"
#include "ui/sort_mark_header.h"

#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

using namespace symptora;

namespace {

using Mark = SortMarkHeader::Mark;

TEST(InsertionSortOrder, keepsEqualKeysInOrderAscendingAndReversesThemDescending) {
    EXPECT_EQ(insertionSortOrder({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"),
                                  QStringLiteral("a"), QStringLiteral("b")},
                                 true),
              (std::vector<int>{1, 3, 0, 2, 4}));
    // The exact mirror of the ascending result, ties included: the rows of "b" come as 4, 2, 0 and
    // those of "a" as 3, 1.
    EXPECT_EQ(insertionSortOrder({QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b"),
                                  QStringLiteral("a"), QStringLiteral("b")},
                                 false),
              (std::vector<int>{4, 2, 0, 3, 1}));
}

TEST(InsertionSortOrder, comparesCodeUnitsSoCapitalsComeFirst) {
    // The first code units decide: 1 (0x31), 9 (0x39), B (0x42), Z (0x5A), a (0x61), é (0xE9),
    // which gives rows 4, 5, 2, 1, 0, 3.
    const QStringList keys = {QStringLiteral("angine"),    QStringLiteral("Zona"),
                              QStringLiteral("Bronchite"), QStringLiteral("érysipèle"),
                              QStringLiteral("10"),        QStringLiteral("9")};
    // "10" before "9", capitals before lower case, accented letters after every ASCII letter.
    EXPECT_EQ(insertionSortOrder(keys, true), (std::vector<int>{4, 5, 2, 1, 0, 3}));
}

// The insertion as the rule states it: scan the placed rows from the first.
std::vector<int> scanningInsertion(const QStringList& keys, bool ascending) {
    std::vector<int> placed;
    for (int row = 0; row < keys.size(); ++row) {
        // Taken anew for each row, since inserting into a vector can invalidate its iterators.
        auto position = placed.begin();
        // Ascending stops at the first greater key, so a new row lands after its equals.
        // Descending stops at the first key that is less or equal, so it lands before them: for b,
        // a, b the order grows from 0 to 0, 1 and then 2, 0, 1. If nothing stops the scan, the row
        // goes to the end.
        while (position != placed.end() &&
               !(ascending ? keys[*position] > keys[row] : keys[*position] <= keys[row])) {
            ++position;
        }
        placed.insert(position, row);
    }
    return placed;
}

TEST(InsertionSortOrder, placesEveryRowWhereTheScanningRuleWould) {
    // The fixed seed gives the same keys on each run, so a failure can be repeated.
    QRandomGenerator random(11);
    const QString letters = QStringLiteral("aAbBé");
    for (int round = 0; round < 20; ++round) {
        QStringList keys;
        for (int i = 0; i < 60; ++i) {
            QString key;
            // Counts down to 0 inclusive, so a key has one to three letters and is never empty.
            // Short keys over five letters make duplicates likely, and ties are where the two
            // insertions could differ.
            for (int length = random.bounded(3); length >= 0; --length) {
                key.append(letters[random.bounded(letters.size())]);
            }
            keys.append(key);
        }
        for (bool ascending : {true, false}) {
            EXPECT_EQ(insertionSortOrder(keys, ascending), scanningInsertion(keys, ascending));
        }
    }
}

// Shows four rows whose starting order is neither sorted nor reversed in either column, so
// "grippe" in first place tells a test that no sort has taken place.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setColumnCount(2);
        view.setHeaderLabels({QStringLiteral("%"), QStringLiteral("Diagnostics")});
        view.resize(400, 200);
        for (const auto& [percent, name] : rows) {
            // The view given as parent takes ownership and appends the item, so the rows appear in
            // the order of the table below.
            new QTreeWidgetItem(&view, {percent, name});
        }
        window.resize(420, 220);
        window.show();
        // Clicks and pixel checks need a window on screen. A failed assertion in SetUp makes
        // GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void clickHeader(int column) {
        QHeaderView* header = view.header();
        // Five pixels inside the section, in viewport coordinates: a press on the border between
        // two sections can start a resize instead of a click.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    }

    // Reads the texts in the order now displayed, which is how the tests see the effect of a sort.
    QStringList column(int c) const {
        QStringList texts;
        for (int row = 0; row < view.topLevelItemCount(); ++row) {
            texts.append(view.topLevelItem(row)->text(c));
        }
        return texts;
    }

    std::vector<Mark> marks() const {
        return {view.sortHeader().mark(0), view.sortHeader().mark(1)};
    }

    // "50" appears twice to test ties, and "Angine" and "angine" differ only in case to test the
    // code unit order.
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("50"), QStringLiteral("grippe")},
        {QStringLiteral("99"), QStringLiteral("Angine")},
        {QStringLiteral("50"), QStringLiteral("Bronchite")},
        {QStringLiteral("12"), QStringLiteral("angine")},
    };
    // Must stay above view, which takes it as parent. The view is then destroyed first and leaves
    // its parent's list of children; the other way round, the window would delete a member object.
    QWidget window;
    TAdvancedListView view{&window};
};

TEST_F(ListViewTest, headerClicksSortAscendingThenDescendingThenAnotherColumnAscending) {
    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("Angine"), QStringLiteral("Bronchite"),
                                      QStringLiteral("angine"), QStringLiteral("grippe")}));
    EXPECT_EQ(marks(), (std::vector<Mark>{Mark::None, Mark::Ascending}));

    clickHeader(1);
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("grippe"), QStringLiteral("angine"),
                                      QStringLiteral("Bronchite"), QStringLiteral("Angine")}));
    EXPECT_EQ(marks(), (std::vector<Mark>{Mark::None, Mark::Descending}));

    // Another column starts ascending although the last sort was descending. The rows stand at 50,
    // 12, 50, 99 before the click and at 12, 50, 50, 99 after it.
    clickHeader(0);
    // Equal percentages keep the order they had: grippe before Bronchite.
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("angine"), QStringLiteral("grippe"),
                                      QStringLiteral("Bronchite"), QStringLiteral("Angine")}));
    EXPECT_EQ(marks(), (std::vector<Mark>{Mark::Ascending, Mark::None}));
    EXPECT_EQ(view.Colonne(), 0);
    EXPECT_TRUE(view.OrdreCroissant());
}

TEST_F(ListViewTest, rowsKeepTheirDataCheckSelectionAndFocusWhenSorted) {
    QTreeWidgetItem* grippe = view.topLevelItem(0);
    grippe->setData(0, Qt::UserRole, 42);
    grippe->setCheckState(0, Qt::Checked);
    view.setCurrentItem(grippe);
    grippe->setSelected(true);

    clickHeader(1);

    // The same item object went from row 0 to row 3. A sort that built new items would break the
    // pointers that callers hold.
    EXPECT_EQ(view.indexOfTopLevelItem(grippe), 3);
    EXPECT_EQ(grippe->data(0, Qt::UserRole).toInt(), 42);
    EXPECT_EQ(grippe->checkState(0), Qt::Checked);
    // Taking an item out of a QTreeWidget drops it from the selection, so a sort that removes and
    // reinserts items has to restore the selection and the current item itself.
    EXPECT_EQ(view.currentItem(), grippe);
    EXPECT_EQ(view.selectedItems(), QList<QTreeWidgetItem*>{grippe});
}

TEST_F(ListViewTest, theEventsAroundTheSortCanStopItOrKeepTheMarks) {
    std::vector<int> after;
    view.setOnColumnClickAfterSort([&](TAdvancedListView&, int c) { after.push_back(c); });
    // Both flags are passed by reference for the handler to set: here only column 1 may be sorted,
    // and no mark is drawn for either column.
    view.setOnColumnClickBeforeSort([](TAdvancedListView&, int c, bool& canSort, bool& marks) {
        canSort = c == 1;
        marks = false;
    });

    clickHeader(0);
    // A refused sort leaves the rows alone and does not call the handler for after the sort.
    EXPECT_EQ(column(1).first(), QStringLiteral("grippe"));
    EXPECT_TRUE(after.empty());

    clickHeader(1);
    EXPECT_EQ(column(1).first(), QStringLiteral("Angine"));
    EXPECT_EQ(after, std::vector<int>{1});
    // The rows were sorted, yet the header shows nothing: the marks depend on their own flag.
    EXPECT_EQ(marks(), (std::vector<Mark>{Mark::None, Mark::None}));
}

TEST_F(ListViewTest, headerClicksGoToTheOwnersHandlerOrNowhere) {
    std::vector<int> clicked;
    view.setOnColumnClick([&](TAdvancedListView&, int c) { clicked.push_back(c); });
    clickHeader(1);
    EXPECT_EQ(clicked, std::vector<int>{1});
    // With a handler of the owner set, a click only reports its column and the rows stay as they
    // were.
    EXPECT_EQ(column(1).first(), QStringLiteral("grippe"));

    // Switching the built-in sort on replaces the owner's handler...
    view.setAutoSortOnHeaderClick(true);
    clickHeader(1);
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_EQ(column(1).first(), QStringLiteral("Angine"));
    EXPECT_EQ(view.Colonne(), 1);

    // ...and switching it off leaves header clicks with no handler at all.
    view.setOnColumnClick([&](TAdvancedListView&, int c) { clicked.push_back(c); });
    view.setAutoSortOnHeaderClick(false);
    clickHeader(0);
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_EQ(column(1).first(), QStringLiteral("Angine"));
    // Colonne still names the column of the last sort, as the click on column 0 reached nobody.
    EXPECT_EQ(view.Colonne(), 1);
}

TEST_F(ListViewTest, defaultSortColumnSortsAValidColumnWhateverTheAutoSort) {
    view.setAutoSortOnHeaderClick(false);
    // Only columns 0 and 1 exist, so 5 is ignored, and Colonne keeps -1, its value before any
    // sort.
    view.setDefaultSortColumn(5);
    EXPECT_EQ(view.Colonne(), -1);
    EXPECT_EQ(column(1).first(), QStringLiteral("grippe"));

    // A valid column is sorted at once, without a click and with the automatic sort off.
    view.setDefaultSortColumn(1);
    EXPECT_EQ(view.Colonne(), 1);
    EXPECT_EQ(column(1).first(), QStringLiteral("Angine"));
}

TEST_F(ListViewTest, marksFollowTheUserPicturesAndPosition) {
    clickHeader(1);
    EXPECT_TRUE(view.sortHeader().markPicture().isNull()); // the style's own arrow
    EXPECT_TRUE(view.sortHeader().markRightOfCaption());

    QPixmap up(8, 8);
    up.fill(Qt::red);
    view.setUserArrowUp(up);
    view.setDisplayArrowPosition(TArrowDisplayPosition::adLeft);
    // The picture set after the click is already in use, so the mark follows its settings without
    // a new sort. The comparison goes through QImage because QPixmap has no equality operator.
    EXPECT_EQ(view.sortHeader().markPicture().toImage(), up.toImage());
    EXPECT_FALSE(view.sortHeader().markRightOfCaption());

    clickHeader(1); // descending: no user picture for it, the generated one
    EXPECT_EQ(view.sortHeader().markPicture().toImage(),
              defaultSortMark(false, view.palette()).toImage());

    view.setDisplayArrow(false);
    EXPECT_EQ(marks(), (std::vector<Mark>{Mark::None, Mark::None}));
}

TEST(ListViewPaint, linesAlternateFromTheOddColourAndColumnsFromTheCaption) {
    const CellPaint impair{Qt::yellow, Qt::black};
    const CellPaint pair{Qt::white, Qt::blue};
    // The arguments are style, row and column. Row and column have opposite parity in each call,
    // so a function that looked at the wrong one would return the wrong colour. Both count from 0,
    // hence index 0 is the first, odd, line.
    EXPECT_EQ(cellPaint(TCustomType::ctLine, 0, 1, impair, pair), impair);
    EXPECT_EQ(cellPaint(TCustomType::ctLine, 1, 0, impair, pair), pair);
    EXPECT_EQ(cellPaint(TCustomType::ctLine, 2, 1, impair, pair), impair);
    EXPECT_EQ(cellPaint(TCustomType::ctColum, 1, 0, impair, pair), impair);
    EXPECT_EQ(cellPaint(TCustomType::ctColum, 0, 1, impair, pair), pair);
    EXPECT_EQ(cellPaint(TCustomType::ctColum, 1, 2, impair, pair), impair);
    for (TCustomType none : {TCustomType::ctNone, TCustomType::ctFixedImageBackGround,
                             TCustomType::ctRepeatImageBackGround}) {
        // The empty optional means that the cell gets no colours of its own in these styles.
        EXPECT_FALSE(cellPaint(none, 0, 0, impair, pair).has_value());
    }
}

TEST_F(ListViewTest, theFirstRowIsPaintedWithTheOddColour) {
    // QColor built from a plain number ignores the alpha byte, so this colour is opaque and can be
    // compared with the grabbed pixel.
    view.setColorImpair(QColor(0xFFFF5B));
    view.setColorPair(Qt::white);
    // Neither the pointer nor the focus may tint the rows looked at.
    view.viewport()->setAttribute(Qt::WA_Hover, false);
    view.setCurrentItem(nullptr);
    const QImage shot = view.viewport()->grab().toImage();
    // Right of the diagnosis text, away from the cell edges.
    const int x = view.columnViewportPosition(1) + view.columnWidth(1) - 10;
    const int firstY = view.visualItemRect(view.topLevelItem(0)).center().y();
    const int secondY = view.visualItemRect(view.topLevelItem(1)).center().y();
    EXPECT_EQ(shot.pixelColor(x, firstY), QColor(0xFFFF5B));
    EXPECT_EQ(shot.pixelColor(x, secondY), QColor(Qt::white));
}

TEST_F(ListViewTest, aBackgroundPictureNeedsAnImageStyleAndAPicture) {
    QPixmap picture(10, 10);
    picture.fill(Qt::green);
    view.setCustomStyle(TCustomType::ctRepeatImageBackGround);
    // An image style without a picture applies nothing.
    EXPECT_TRUE(view.appliedBackground().isNull());

    view.setBackgroundPicture(picture);
    view.setCustomStyle(TCustomType::ctFixedImageBackGround);
    EXPECT_FALSE(view.appliedBackground().isNull());
    // The cells get no colours here, so nothing paints over the picture.
    EXPECT_FALSE(view.cellColors(0, 0).has_value());

    view.setCustomStyle(TCustomType::ctLine);
    // The picture is still set, but a line style does not use it: what is applied depends on style
    // and picture together.
    EXPECT_TRUE(view.appliedBackground().isNull());
}

} // namespace
