/*
 * Takes one line of free text and passes it to onInterpret. The caller fills Edit1 with setEntry;
 * showing the window focuses it with the cursor behind the text, ready for more typing. Enter in
 * Edit1 and a click on Button1 both run Button1Click, which closes the window before calling back.
 * eventFilter supplies the Enter handling and also undoes the selection that gaining focus can
 * cause.
 */
#include "ui/free_text_window.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace symptora {

TForm44::TForm44(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(u"TForm44"_s);
    setWindowTitle(u"Saisie libre"_s);
    setFixedSize(433, 146);

    Label1 = new QLabel(u"Veuillez saisir librement votre Signe clinique / Symptôme et le système "
                        u"va essayer de reconnaitre l'entrée appropriée"_s,
                        this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setWordWrap(true);
    Label1->setGeometry(8, 6, 417, 32);

    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(u"Edit2"_s);
    // Same place as Edit1, but created earlier, so it would lie beneath Edit1 even if shown.
    Edit2->setGeometry(8, 44, 417, 26);
    Edit2->setFocusPolicy(Qt::ClickFocus);
    Edit2->hide();

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setGeometry(8, 44, 417, 26);
    QFont entryFont;
    entryFont.setFamilies({u"Microsoft Sans Serif"_s, u"Tahoma"_s, u"DejaVu Sans"_s});
    entryFont.setPixelSize(13);
    entryFont.setBold(true);
    Edit1->setFont(entryFont);
    Edit1->installEventFilter(this);

    Label2 =
        new QLabel(u"Remarque : Veuillez exprimer qu'un seul Signe clinique / Symptôme"_s, this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setWordWrap(true);
    Label2->setStyleSheet(u"color: #FF0000;"_s);
    Label2->setGeometry(8, 76, 417, 30);

    Button1 = new QPushButton(u"OK   Interpétation"_s, this);
    Button1->setObjectName(u"Button1"_s);
    // Keeps the dialog from treating this as its Enter button; in Edit1 that key is handled by
    // eventFilter.
    Button1->setAutoDefault(false);
    Button1->setGeometry(146, 112, 141, 27);
    connect(Button1, &QPushButton::clicked, this, &TForm44::Button1Click);
}

void TForm44::setEntry(const QString& text) {
    Edit1->setText(text);
    // Passing false moves the cursor to the end without selecting what it crosses.
    Edit1->end(false);
}

void TForm44::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Taking the focus also triggers the FocusIn branch of eventFilter.
    Edit1->setFocus();
    Edit1->end(false);
}

bool TForm44::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before Edit1 sees the event, so deselecting here directly would come too
    // early; the queued call runs once control is back in the event loop. Having this as its
    // context, it is dropped if the window is destroyed first. The event itself is not consumed.
    if (watched == Edit1 && event->type() == QEvent::FocusIn) {
        // After the line edit's own handling, which may select the whole text.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Edit1->deselect();
                Edit1->end(false);
            },
            Qt::QueuedConnection);
    }
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button1Click();
            // Stops the key here, so one Enter cannot be acted on a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The text is read first and the window closed next, so anything onInterpret opens appears after
// this dialog has gone. Empty text is passed on like any other.
void TForm44::Button1Click() {
    const QString text = Edit1->text();
    accept();
    if (onInterpret) {
        onInterpret(text);
    }
}

} // namespace symptora
