// The fixed colours of the window under every look, and its layout at its fixed size.
#include "search/formula_drawing.h"
#include "shell_fixture.h"
#include "ui/advanced_list_view.h"
#include "ui/appearance_styles.h"
#include "ui/exam_search_window.h"
#include "ui/fixed_paper.h"
#include "ui/main_window.h"
#include "ui/sheet_list_delegate.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// Lowest contrast ratio these tests accept between an ink and the background behind it.
constexpr double kReadable = 4.5;

// Gives a test a started program with its main window shown and active. A failed assertion in
// SetUp makes GoogleTest skip the test body, so the bodies can use window() without checking it
// again.
class WindowLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.start());
        ASSERT_TRUE(shell.showAndActivate());
    }
    // The look test ends with the last look it triggered still in force; going back to a fixed one
    // keeps the next test independent of that.
    void TearDown() override { AppearanceStyles().apply(u"Windows"_s); }

    TForm1& window() { return shell.window(); }

    // The paper and ink a control shows its text on (its viewport's, for a scroll area).
    static std::pair<QColor, QColor> paperAndInk(QWidget* widget) {
        // A scroll area draws its content on its viewport, whose palette can differ from that of
        // the frame around it. The cast gives null for other widgets, which are then asked
        // directly.
        auto* area = qobject_cast<QAbstractScrollArea*>(widget);
        const QPalette palette = area != nullptr ? area->viewport()->palette() : widget->palette();
        return {palette.color(QPalette::Base), palette.color(QPalette::Text)};
    }

    // Whether some pixel of the delegate's row reads well on the row's white paper.
    static bool sheetRowTextIsReadable(const QPalette& look) {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(u"Dupont   [05/03/2025  09:04:07]"_s));
        model.appendRow(new QStandardItem(u"Martin   [05/03/2025  09:04:07]"_s));
        SheetListDelegate delegate;
        QImage image(300, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.palette = look;
        option.font = QApplication::font();
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0)); // an even row: white paper
        // Painting has to be finished before the image's pixels are read.
        painter.end();
        // One pixel is enough because smoothed glyph edges are blends paler than the ink itself. A
        // row left blank, or written in a pale ink, has no pixel that reaches the threshold and
        // gives false.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (contrastRatio(image.pixelColor(x, y), Qt::white) >= kReadable) {
                    return true;
                }
            }
        }
        return false;
    }

    ShellFixture shell;
};

TEST_F(WindowLooksTest, everyLookKeepsTheFixedPanesAndLeavesTheirTextReadable) {
    // Red 255, green 255, blue 196. The comparison below is exact, so a look that tints the panes
    // even slightly fails.
    const QColor paper(0xFFFFC4);
    for (QAction* look : window().lookActions) {
        // Looks are applied one over the other in the same window, so a colour left behind by the
        // previous look is caught too.
        look->trigger();
        const std::string name = look->text().toStdString();

        // The element type is spelled out because the panes are of different classes, from which a
        // common pointer type would not be deduced.
        for (QWidget* pane : std::initializer_list<QWidget*>{
                 window().RE_S, window().RE_E, window().RE_P_DEF, window().RE_P_TRT,
                 window().RichEdit_N_P, window().LB_Path_S, window().LB_Path_E,
                 window().RichEdit_N}) {
            const auto [base, ink] = paperAndInk(pane);
            EXPECT_EQ(base, paper) << name << ' ' << pane->objectName().toStdString();
            EXPECT_GE(contrastRatio(base, ink), kReadable) << name;
        }
        for (QWidget* list : std::initializer_list<QWidget*>{
                 window().AListView1, window().nearMissList, window().whyList}) {
            const auto [rows, rowInk] = paperAndInk(list);
            EXPECT_EQ(rows, QColor(Qt::white)) << name << ' ' << list->objectName().toStdString();
            EXPECT_GE(contrastRatio(rows, rowInk), kReadable) << name;
        }
        // Context entries and headings keep their own inks on that fixed paper.
        EXPECT_GE(contrastRatio(paperAndInk(window().RE_S).first, kContextColour), kReadable)
            << name;

        // Text on a background the look does not choose.
        TForm16& search = *window().Form16;
        // Qt polishes a widget with the current style before it first appears, so the palettes are
        // read while the window is shown. It is hidden again below, ready for the next look.
        search.show();
        // The label is measured against the window's Dark colour rather than its usual background,
        // as that is the shade the text has to stand out from.
        const QColor shadow = search.palette().color(QPalette::Dark);
        EXPECT_GE(contrastRatio(search.Label1->palette().color(QPalette::WindowText), shadow),
                  kReadable)
            << name;
        search.hide();
        // The delegate is painted outside the window and knows the look only through the palette
        // passed in, hence the application's current one.
        EXPECT_TRUE(sheetRowTextIsReadable(QApplication::palette())) << name;
    }
}

TEST_F(WindowLooksTest, theCaptionsAndListsFitTheWindowAtItsFixedSize) {
    // The longest captions the window shows: four-figure counts and the star.
    window().Entree_Edition->setTabText(TForm1::SignsTab,
                                        u"Signes cliniques / Symptômes (1432) *"_s);
    window().Entree_Edition->setTabText(TForm1::ExamsTab, u"Examens complémentaires (274) *"_s);
    QTabBar* tabs = window().Entree_Edition->tabBar();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // The first check keeps the tab inside the bar, the second gives it at least the width of
        // its caption in the bar's own font, so that no letters have to be cut.
        const QRect place = tabs->tabRect(tab);
        EXPECT_LE(place.right(), tabs->width()) << tab;
        EXPECT_GE(place.width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab))) << tab;
    }

    window().session().setPatientContext({u"h"_s, u"3"_s});
    QLabel* age = window().Label4;
    EXPECT_EQ(age->text(), u"Supérieur a 45 ans"_s);
    // Measured with the label's own font against the area left inside its margins; a wider text
    // would be clipped.
    EXPECT_LE(age->fontMetrics().horizontalAdvance(age->text()), age->contentsRect().width());
    EXPECT_LE(age->geometry().right(), age->parentWidget()->width());

    // The drop-downs show a page of rows, not the whole screen.
    const std::pair<QComboBox*, int> lists[] = {
        {window().CB_S_L, 15}, {window().ComboBox4, 15}, {window().ComboBox7, 30}};
    for (const auto& [list, rows] : lists) {
        list->clear();
        // A hundred rows exceed the largest limit, 30, so the height of the popup comes from the
        // limit and not from the number of entries.
        for (int i = 0; i < 100; ++i) {
            list->addItem(u"Ligne %1"_s.arg(i));
        }
        list->showPopup();
        QAbstractItemView* view = list->view();
        ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
        const int rowHeight = view->sizeHintForRow(0);
        // One row of slack on either side leaves room for frames and rounding: with 15 rows of 20
        // pixels, heights from 280 to 320 pass.
        EXPECT_LE(view->height(), (rows + 1) * rowHeight) << list->objectName().toStdString();
        EXPECT_GE(view->height(), (rows - 1) * rowHeight) << list->objectName().toStdString();
        list->hidePopup();
    }
}

} // namespace
