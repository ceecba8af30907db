/*
 * Shows one diagnosis as blinking text and returns the user's choice as the dialog's result code.
 * The owner calls showDiagnosis first, then runs the dialog; showing it starts the timer, and
 * closing or hiding it stops the timer. No flag holds the blink's phase: each tick reads the
 * colour back from the text field's palette and switches it.
 */
#include "ui/single_diagnosis_window.h"

#include "core/messages.h"
#include "core/product_info.h"
#include "presentation/interrogation_view.h"
#include "ui/event_tap.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {
const QColor kBlinkRed(0xFF0000);
} // namespace

TForm14::TForm14(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(u"TForm14"_s);
    setWindowTitle(QString::fromUtf16(kProductName));
    setFixedSize(kClientWidth, kClientHeight);

    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(20, 8, 353, 16);

    RE_Diagnostic = new QTextEdit(this);
    RE_Diagnostic->setObjectName(u"RE_Diagnostic"_s);
    RE_Diagnostic->setGeometry(20, 27, 353, 34);
    RE_Diagnostic->setReadOnly(true);
    // Tab passes over the field, but a click can still focus it; the event tap below deals with
    // that case.
    RE_Diagnostic->setFocusPolicy(Qt::ClickFocus);
    RE_Diagnostic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RE_Diagnostic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RE_Diagnostic->setLineWrapMode(QTextEdit::NoWrap);
    QFont bold = RE_Diagnostic->font();
    bold.setBold(true);
    RE_Diagnostic->setFont(bold);
    QPalette face = RE_Diagnostic->palette();
    // The field takes the button colour as its background, so it does not look like a place to
    // type.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    RE_Diagnostic->setPalette(face);

    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setGeometry(20, 66, 353, 16);

    SB_Continuer = new QPushButton(u"&Continuer"_s, this);
    SB_Continuer->setObjectName(u"SB_Continuer"_s);
    SB_Continuer->setGeometry(88, 92, 105, 32);
    // QDialog makes an autoDefault button its default when it is shown; with this off on both
    // buttons, Enter is not routed to either of them that way.
    SB_Continuer->setAutoDefault(false);
    SB_Terminer = new QPushButton(u"&OK : Terminer"_s, this);
    SB_Terminer->setObjectName(u"SB_Terminer"_s);
    SB_Terminer->setGeometry(201, 92, 105, 32);
    SB_Terminer->setAutoDefault(false);
    // The answer's number is the dialog's result. Escape goes through reject(), which calls
    // done(0), the number the header gives for SB_Terminer.
    connect(SB_Continuer, &QPushButton::clicked, this,
            [this] { done(static_cast<int>(SingleDiagnosisAnswer::Continue)); });
    connect(SB_Terminer, &QPushButton::clicked, this,
            [this] { done(static_cast<int>(SingleDiagnosisAnswer::Finish)); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(kBlinkMilliseconds);
    connect(Timer1, &QTimer::timeout, this, &TForm14::blink);

    // A click into the text would leave the focus there, so it is passed on to SB_Terminer.
    new EventTap(RE_Diagnostic, [this](QEvent* event) {
        if (event->type() == QEvent::FocusIn) {
            SB_Terminer->setFocus();
        }
        return false;
    });
}

void TForm14::showDiagnosis(const QString& diagnosis) {
    const MessageTable& messages = Messages_Symptora();
    setWindowTitle(QString::fromUtf16(kProductName));
    Label1->setText(messages.Msg_Un_Seul_Diagnostic);
    Label2->setText(messages.Msg_Continuer_Interrogatoire);
    RE_Diagnostic->clear();
    RE_Diagnostic->setPlainText(diagnosis);
    // Starting from the plain colour clears any red left by an earlier showing, and the first tick
    // then turns the text red.
    paintDiagnosis(palette().color(QPalette::WindowText));
}

// One colour change per tick: at 100 ms a tick, a full red and plain cycle takes 200 ms.
void TForm14::blink() {
    paintDiagnosis(diagnosisColour() == kBlinkRed ? palette().color(QPalette::WindowText)
                                                  : kBlinkRed);
}

QColor TForm14::diagnosisColour() const {
    return RE_Diagnostic->palette().color(QPalette::Text);
}

void TForm14::paintDiagnosis(const QColor& colour) {
    QPalette text = RE_Diagnostic->palette();
    // Without a colour group, setColor changes all groups, so the blink looks the same when the
    // window is inactive.
    text.setColor(QPalette::Text, colour);
    RE_Diagnostic->setPalette(text);
}

// Both buttons and reject() end here. hideEvent stops the timer too, for a window hidden without
// done(); stopping it twice does no harm.
void TForm14::done(int result) {
    Timer1->stop();
    QDialog::done(result);
}

void TForm14::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    SB_Terminer->setFocus();
    Timer1->start();
}

void TForm14::hideEvent(QHideEvent* event) {
    Timer1->stop();
    QDialog::hideEvent(event);
}

} // namespace symptora
