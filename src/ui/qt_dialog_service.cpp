/*
 * Shows the program's message boxes and file dialogs with Qt and turns the results back into its
 * own types. showMessage builds a box from a table of button looks and maps the pressed button
 * back to a MessageButton; ask does the same over the active window. The two file methods share
 * prepare and chosenFile and differ in the modes they set between them. Each call blocks until its
 * dialog is closed.
 */
#include "ui/qt_dialog_service.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <map>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// There is no default label, so the compiler can warn about an enumerator left out. None leaves
// the switch and gets NoIcon.
QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonLook {
    MessageButton button;
    QString caption;
    QMessageBox::ButtonRole role;
};

// Buttons are added in this order, but QMessageBox places them by role, following the platform's
// layout. The table is built once, on first use.
const std::vector<ButtonLook>& buttonLooks() {
    static const std::vector<ButtonLook> looks = {
        {MessageButton::Yes, u"&Oui"_s, QMessageBox::YesRole},
        {MessageButton::No, u"&Non"_s, QMessageBox::NoRole},
        {MessageButton::Ok, u"OK"_s, QMessageBox::AcceptRole},
        {MessageButton::Cancel, u"Annuler"_s, QMessageBox::RejectRole},
        {MessageButton::Close, u"&Fermer"_s, QMessageBox::AcceptRole},
    };
    return looks;
}

// Remembers a box closed from its title bar rather than by one of its buttons: the toolkit
// would report its escape button (Escape still presses it, as with any box).
class DismissWatcher final : public QObject {
public:
    bool dismissed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A close event is spontaneous when it comes from the window system; a close made by the
        // program does not count. The event is passed on, so the box still closes.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            dismissed = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// "Caption|*.a;*.b|Other|*.c" as the toolkit's "Caption (*.a *.b);;Other (*.c)".
QString toolkitFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Parts are taken in pairs, caption then patterns. "A|*.a;*.b|B|*.c" splits into four parts
    // and gives "A (*.a *.b);;B (*.c)". A last caption without patterns is dropped, and an empty
    // filter gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        filters.append(parts.at(i) + u" ("_s + QString(parts.at(i + 1)).replace(u';', u' ') + u')');
    }
    return filters.join(u";;"_s);
}

void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setWindowTitle(request.title);
    dialog.setNameFilter(toolkitFilter(request.filter));
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty()) {
        // filePath puts a relative name in the folder and keeps an absolute one as it is.
        dialog.selectFile(QDir(request.folder).filePath(request.fileName));
    }
}

QString chosenFile(QFileDialog& dialog) {
    // Cancelling and an empty selection both give an empty string, which callers test for.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

MessageButton QtDialogService::showMessage(QWidget* parent, const MessageRequest& box) {
    QMessageBox dialog(parent);
    dialog.setIcon(qtIcon(box.icon));
    dialog.setWindowTitle(box.title);
    // Otherwise Qt guesses the format, and a message that looks like markup would be shown as rich
    // text.
    dialog.setTextFormat(Qt::PlainText);
    QString shown = box.text;
    // "A\r\nB" becomes "A\nB", so no carriage return reaches the label.
    shown.replace(u"\r\n"_s, u"\n"_s);
    dialog.setText(shown);
    // The key is QAbstractButton because that is the type clickedButton returns.
    std::map<QAbstractButton*, MessageButton> answers;
    for (const ButtonLook& look : buttonLooks()) {
        if (box.buttons.testFlag(look.button)) {
            QPushButton* added = dialog.addButton(look.caption, look.role);
            answers[added] = look.button;
            // The default is set only if it is among the requested buttons; otherwise the choice
            // is left to QMessageBox.
            if (look.button == box.defaultButton) {
                dialog.setDefaultButton(added);
            }
        }
    }
    DismissWatcher watcher;
    dialog.installEventFilter(&watcher);
    dialog.exec();
    if (watcher.dismissed) {
        return MessageButton::None;
    }
    // clickedButton may be null when no button was pressed; null is not in the map, so the answer
    // is None.
    const auto found = answers.find(dialog.clickedButton());
    return found == answers.end() ? MessageButton::None : found->second;
}

MessageButton QtDialogService::ask(const MessageRequest& box) {
    return showMessage(QApplication::activeWindow(), box);
}

int QtDialogService::execDialog(QDialog& dialog) {
    return dialog.exec();
}

QString QtDialogService::getSaveFileName(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow());
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The program asks its own question about an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return chosenFile(dialog);
}

QString QtDialogService::getOpenFileName(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow());
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only an existing file can be accepted here, whereas saving allows a new name.
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

} // namespace symptora
