/*
 * Runs real message boxes and answers them from a timer, because showMessage blocks until its box
 * is closed. Each test therefore schedules its answer first and then opens the box. The checks
 * cover the button captions, the text displayed and the result returned for a click, for Escape
 * and for a closed window.
 */
#include "ui/qt_dialog_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace symptora;

namespace {

// Answers the next modal box once it is up, from inside its own event loop.
void whenBoxShown(std::function<void(QMessageBox&)> answer) {
    // A zero timer fires once an event loop runs, which here is the one of the box. If no message
    // box is up yet, it schedules itself again.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            whenBoxShown(answer);
            return;
        }
        answer(*box);
    });
}

// Matches the full caption, ampersand included, and returns null when there is no such button.
QAbstractButton* buttonCaptioned(QMessageBox& box, const QString& caption) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == caption) {
            return button;
        }
    }
    return nullptr;
}

TEST(QtDialogService, showsFrenchButtonsAndReportsTheOnePressed) {
    QtDialogService dialogs;
    QStringList captions;
    QString shownText;
    whenBoxShown([&](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons()) {
            captions.append(button->text());
        }
        shownText = box.text();
        buttonCaptioned(box, QStringLiteral("&Non"))->click();
    });

    const MessageButton answer =
        dialogs.showMessage(nullptr, confirmationBox(QStringLiteral("Ligne 1\r\nLigne 2")));

    EXPECT_EQ(answer, MessageButton::No);
    // Button order may differ between platforms, so it is sorted away.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&Non"), QStringLiteral("&Oui")}));
    // The CRLF of the input is shown as a single line feed.
    EXPECT_EQ(shownText, QStringLiteral("Ligne 1\nLigne 2"));
}

TEST(QtDialogService, escapeAcknowledgesAnOkBoxButItsTitleBarDismissesIt) {
    QtDialogService dialogs;
    whenBoxShown([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.showMessage(nullptr, informationBox(QStringLiteral("Bienvenue"))),
              MessageButton::Ok);

    whenBoxShown([](QMessageBox& box) {
        // A close that reaches the window from outside, as the title bar's button sends it.
        QCloseEvent close;
        QApplication::sendEvent(box.windowHandle(), &close);
    });
    EXPECT_EQ(dialogs.showMessage(nullptr, informationBox(QStringLiteral("Bienvenue"))),
              MessageButton::None);
}

} // namespace
