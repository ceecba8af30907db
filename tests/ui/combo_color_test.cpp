/*
 * Checks the line colours of the drop-down lists at three levels: the rule ComboColor applies to a
 * line number, the pixels ComboColorDelegate paints, and the scheme held by the combo boxes of the
 * running main window. One table of expected colours drives the first and last levels, so the
 * scheme functions and their wiring are held to the same values.
 */
#include "shell_fixture.h"
#include "ui/combo_color.h"
#include "ui/combo_color_delegate.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QPainter>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace symptora;

namespace {

struct ListColours {
    const char* list;
    ComboColorScheme (*scheme)();
    QRgb even;
    bool bold;
    QRgb selection;
};

// The list name is both the object name findChild looks up and the label of a failure. Colours are
// plain 0xRRGGBB: a QColor built from a QRgb ignores the alpha byte and is opaque.
const ListColours kLists[] = {
    {"CB_S_L", signSuggestionColors, 0xCAFFCA, false, 0xD70000},
    {"CB_E_L", examListColors, 0xE2EBF5, false, 0xD70000},
    {"CB_ER", examResultColors, 0xA6CAF0, false, 0xD70000},
    {"ComboBox7", pathologyListColors, 0xE8E8E8, true, 0x008000},
};

TEST(ComboColor, firstLineEvenSecondWhiteSelectedLineBoldInTheSelectionColours) {
    for (const ListColours& list : kLists) {
        const ComboColorScheme scheme = list.scheme();
        const QColor black(Qt::black);
        const QColor white(Qt::white);
        EXPECT_EQ(ComboColor(0, false, scheme), (LinePaint{QColor(list.even), black, list.bold}))
            << list.list;
        EXPECT_EQ(ComboColor(1, false, scheme), (LinePaint{white, black, list.bold})) << list.list;
        EXPECT_EQ(ComboColor(2, false, scheme), (LinePaint{QColor(list.even), black, list.bold}))
            << list.list;
        EXPECT_EQ(ComboColor(1, true, scheme), (LinePaint{QColor(list.selection), white, true}))
            << list.list;
    }
}

TEST(ComboColor, theDelegatePaintsEachLineWithTheRule) {
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Fièvre")));
    model.appendRow(new QStandardItem(QStringLiteral("Toux")));
    ComboColorDelegate delegate(signSuggestionColors(), nullptr);
    QImage image(200, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    for (int row = 0; row < 2; ++row) {
        option.rect = QRect(0, row * 20, 200, 20);
        option.state = row == 1 ? QStyle::State_Selected : QStyle::State_None;
        delegate.paint(&painter, option, model.index(row, 0));
    }
    painter.end();

    // Lines are 20 pixels high, so y 10 and y 30 are the middles of rows 0 and 1; x 190 keeps
    // clear of the short text.
    EXPECT_EQ(image.pixelColor(190, 10), QColor(0xCAFFCA));
    EXPECT_EQ(image.pixelColor(190, 30), QColor(0xD70000));
}

TEST(ComboColor, eachOwnerDrawnListOfTheMainWindowUsesItsColours) {
    test::ShellFixture shell;
    ASSERT_TRUE(shell.start());
    for (const ListColours& list : kLists) {
        const auto* combo = shell.window().findChild<QComboBox*>(QString::fromLatin1(list.list));
        ASSERT_NE(combo, nullptr) << list.list;
        const auto* delegate = qobject_cast<const ComboColorDelegate*>(combo->itemDelegate());
        ASSERT_NE(delegate, nullptr) << list.list;
        EXPECT_EQ(delegate->scheme().evenLines, QColor(list.even)) << list.list;
        EXPECT_EQ(delegate->scheme().selection, QColor(list.selection)) << list.list;
        EXPECT_EQ(delegate->scheme().boldList, list.bold) << list.list;
    }
}

} // namespace
