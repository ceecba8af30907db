/*
 * Stands in for message boxes and dialogs without opening a window. Both entry points record what
 * was asked, call onShown, and only then take the next scripted answer or a default, so the
 * callback can still queue the answer for the very box it is told of. The record is then read back
 * as text.
 */
#include "testlib/scripted_services.h"

#include <QDialog>

namespace symptora::test {

MessageButton ScriptedDialogs::showMessage(QWidget*, const MessageRequest& box) {
    shown.push_back({false, box.icon, box.title, box.text, box.buttons, box.defaultButton});
    if (onShown) {
        onShown(Shown(shown.back()));
    }
    if (!answers.empty()) {
        const MessageButton answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The first of these that the box offers is taken: a Yes and No box gives Yes.
    for (MessageButton button : {MessageButton::Ok, MessageButton::Yes, MessageButton::Close,
                                 MessageButton::No, MessageButton::Cancel}) {
        if (box.buttons.testFlag(button)) {
            return button;
        }
    }
    return MessageButton::None;
}

int ScriptedDialogs::execDialog(QDialog& dialog) {
    shown.push_back({true, MessageIcon::None, dialog.windowTitle(), QString(), {}});
    if (onShown) {
        onShown(Shown(shown.back()));
    }
    int result = QDialog::Accepted;
    if (!dialogResults.empty()) {
        result = dialogResults.front();
        dialogResults.pop_front();
    }
    // The dialog is not run here, so its result is set for callers that read dialog.result().
    dialog.setResult(result);
    return result;
}

QStringList ScriptedDialogs::messageTexts() const {
    QStringList texts;
    for (const Shown& s : shown) {
        if (!s.isDialog) {
            texts.append(s.text);
        }
    }
    return texts;
}

QStringList ScriptedDialogs::log() const {
    QStringList lines;
    for (const Shown& s : shown) {
        if (s.isDialog) {
            lines.append(QStringLiteral("dialog: ") + s.title);
        } else {
            lines.append(s.title + QStringLiteral(": ") + s.text);
        }
    }
    return lines;
}

} // namespace symptora::test
