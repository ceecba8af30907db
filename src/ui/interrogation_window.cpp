/*
 * Shows one question and returns the answer as the dialog's result code. The constructor builds
 * the question pane and five buttons, each of which calls done with its SignAnswer value. One
 * window serves many questions: ask rewrites the pane and must be called before each run, while
 * showEvent refreshes the colours and puts the focus back on the first button.
 */
#include "ui/interrogation_window.h"

#include "core/messages.h"
#include "presentation/interrogation_view.h"
#include "ui/event_tap.h"
#include "ui/fixed_paper.h"

#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

const QColor kHypothesisColour(0x0000FF);
const QColor kSignColour(0x008000);
const QColor kLightHypothesisColour(0x9DB8FF);

} // namespace

TForm9::TForm9(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(u"TForm9"_s);
    setWindowTitle(u"Interrogatoire Symptora"_s);
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);

    RE_I = new QTextEdit(this);
    RE_I->setObjectName(u"RE_I"_s);
    RE_I->setGeometry(12, 8, 392, 137);
    RE_I->setReadOnly(true);
    RE_I->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The question is printed on white whatever the look: its blue and green are fixed.
    paintPaper(RE_I, Qt::white);

    struct Answer {
        // A reference to the member pointer, so the loop below sets SB_Oui and the others through
        // this table, even though the table is const.
        QPushButton*& button;
        const char16_t* name;
        QString caption;
        SignAnswer code;
    };
    const Answer answers[] = {
        {SB_Oui, u"SB_Oui", u"&Oui"_s, SignAnswer::Yes},
        {SB_Non, u"SB_Non", u"&Non"_s, SignAnswer::No},
        {SB_Ignorer, u"SB_Ignorer", u"&Ignorer"_s, SignAnswer::Ignore},
        {SB_Rejeter, u"SB_Rejeter", u"&Rejeter"_s, SignAnswer::Reject},
        {SB_Arreter, u"SB_Arreter", u"&Arrtêter"_s, SignAnswer::Stop},
    };
    int left = 12;
    for (const Answer& answer : answers) {
        answer.button = new QPushButton(answer.caption, this);
        answer.button->setObjectName(QString::fromUtf16(answer.name));
        answer.button->setGeometry(left, 153, 75, 33);
        // Without this, Enter could press a button that does not have the focus.
        answer.button->setAutoDefault(false);
        // Copied by value into the lambda, because the table is gone once the constructor returns.
        const int code = static_cast<int>(answer.code);
        connect(answer.button, &QPushButton::clicked, this, [this, code] { done(code); });
        // Width 75 plus a gap of 4: the buttons start at 12, 91, 170, 249 and 328, and the last
        // ends at 403, inside the width of 417.
        left += 79;
    }
    // Must follow the loop, since it uses SB_Rejeter, which has no value before that.
    paintFixedColours();

    // The question is read, never typed into: the keyboard stays on the answers.
    new EventTap(RE_I, [this](QEvent* event) {
        if (event->type() == QEvent::FocusIn) {
            SB_Oui->setFocus();
        }
        // The event still reaches the pane, so its own handling, such as scrolling, goes on. The
        // tap is a child of RE_I and is deleted with it.
        return false;
    });
}

void TForm9::ask(const QString& hypothesis, const QString& sign) {
    const MessageTable& messages = Messages_Symptora();
    const QColor text = Qt::black;
    RE_I->clear();
    QTextCursor cursor(RE_I->document());
    // Each piece carries its complete format, so bold, italic or colour never leaks into the next
    // one. The words go in as plain text: a "<" in a sign appears as typed and is not read as
    // markup.
    auto piece = [&](const QString& words, bool bold, bool italic, const QColor& colour) {
        QTextCharFormat format;
        format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(italic);
        format.setForeground(colour);
        cursor.insertText(words, format);
    };
    piece(messages.Msg_Hypothese + u"\n"_s, false, false, text);
    piece(u'"' + hypothesis + u"\"\n\n"_s, true, false, kHypothesisColour);
    piece(messages.Msg_Rejeter_Hypothese + u"\n\n"_s, false, true, text);
    piece(messages.Msg_Hypothese_Question + u"\n"_s, false, false, text);
    piece(sign + u" ?"_s, true, false, kSignColour);
    // The text was written through a separate cursor; this brings the pane's own cursor to the
    // top, so a long question shows from its first line.
    RE_I->moveCursor(QTextCursor::Start);
}

void TForm9::paintFixedColours() {
    QPalette paper = palette();
    // The dialog fills its own background with the Window role, so this makes it white in every
    // look.
    paper.setColor(QPalette::Window, Qt::white);
    setPalette(paper);
    // "Rejeter" in the hypothesis's blue, on the look's own button: a lighter blue where the
    // dark looks' buttons would swallow it.
    QPalette blue = SB_Rejeter->palette();
    const QColor button = blue.color(QPalette::Button);
    // 0x0000FF on a white button has a contrast of about 8.6 and stays; on a black one it has
    // about 2.4, below 4.5, so the lighter blue is used.
    blue.setColor(QPalette::ButtonText, contrastRatio(kHypothesisColour, button) >= 4.5
                                            ? kHypothesisColour
                                            : kLightHypothesisColour);
    SB_Rejeter->setPalette(blue);
}

void TForm9::showEvent(QShowEvent* event) {
    // The look may have changed since the window was built.
    paintFixedColours();
    QDialog::showEvent(event);
    // The window is reused, so the focus would otherwise stay on the button that answered the
    // previous question.
    SB_Oui->setFocus();
}

} // namespace symptora
