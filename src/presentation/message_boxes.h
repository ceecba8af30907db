// The questions and messages the program puts to the physician, without any window: the case
// session asks through this interface, the windows answer with real boxes, tests with a script.
#pragma once

#include <QFlags>
#include <QString>

namespace symptora {

enum class MessageIcon { None, Information, Warning, Question, Error };

enum class MessageButton : unsigned {
    None = 0, // the box was closed without any of its buttons
    Ok = 1,
    Cancel = 2,
    Yes = 4,
    No = 8,
    Close = 16,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

struct MessageRequest {
    MessageIcon icon = MessageIcon::None;
    QString title;
    QString text; // lines separated by CR LF
    MessageButtons buttons = MessageButton::Ok;
    // The button that Enter presses; None leaves the toolkit's choice.
    MessageButton defaultButton = MessageButton::None;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows box modal over the program's active window and returns the button used.
    virtual MessageButton ask(const MessageRequest& box) = 0;
};

// The standard boxes, with the toolkit's French captions.
inline MessageRequest plainBox(const QString& text) {
    return {MessageIcon::None, QStringLiteral("Symptora"), text, MessageButton::Ok};
}
inline MessageRequest informationBox(const QString& text) {
    return {MessageIcon::Information, QStringLiteral("Informations"), text, MessageButton::Ok};
}
inline MessageRequest warningBox(const QString& text) {
    return {MessageIcon::Warning, QStringLiteral("Avertissement"), text, MessageButton::Ok};
}
inline MessageRequest confirmationBox(const QString& text,
                                      MessageButtons buttons = MessageButton::Yes |
                                                               MessageButton::No) {
    return {MessageIcon::Question, QStringLiteral("Confirmer"), text, buttons};
}
inline MessageRequest errorBox(const QString& text, MessageButtons buttons = MessageButton::Ok) {
    return {MessageIcon::Error, QStringLiteral("Erreur"), text, buttons};
}

} // namespace symptora
