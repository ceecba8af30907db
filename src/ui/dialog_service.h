// Every message box and modal dialog of the program goes through this interface; tests script it.
#pragma once

#include <QFlags>
#include <QString>

class QDialog;
class QWidget;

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
};

class DialogService {
public:
    virtual ~DialogService() = default;

    // Shows box modal over parent (nullptr: over the desktop) and returns the button used.
    virtual MessageButton showMessage(QWidget* parent, const MessageRequest& box) = 0;

    // Runs dialog modal, centred on its parent, and returns its result code.
    virtual int execDialog(QDialog& dialog) = 0;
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
