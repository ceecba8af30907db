/*
 * Turns typed words into a list of candidates and hands the chosen one to a callback. Each change
 * of Edit1 goes through Edit1Change, which refills ListBox1 from recognise. Enter in Edit1 moves
 * to the list; Enter there, a double click or Button1 leads to Button1Click, which passes the
 * selected line to onValidate and accepts. Accepting and rejecting both end in done, which empties
 * the window for its next use.
 */
#include "ui/exam_search_window.h"

#include "ui/candidate_list.h"
#include "ui/fixed_paper.h"
#include "ui/gradient_panel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace symptora {

TForm16::TForm16(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(u"TForm16"_s);
    setWindowTitle(u"Recherche d'examens complémentaires"_s);
    setFixedSize(550, 222);

    background = new GradientPanel(this);
    background->setGeometry(0, 0, 550, 222);
    background->setGradient(QPalette::Dark, QColor(0xD7D7D7));

    Label1 = new QLabel(u"Veuillez exprimer votre examen complémentaire"_s, background);
    Label1->setObjectName(u"Label1"_s);
    Label1->setGeometry(23, 10, 504, 18);
    inkInstruction();

    Edit1 = new QLineEdit(background);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setGeometry(23, 32, 504, 24);
    // Lets eventFilter take Enter before the line edit and the dialog handle it.
    Edit1->installEventFilter(this);

    ListBox1 = new CandidateList(false, background);
    ListBox1->setObjectName(u"ListBox1"_s);
    ListBox1->setGeometry(23, 62, 504, 100);
    // The desktop's inactive caption gradient colour, as the classic system scheme gives it.
    paintPaper(ListBox1, QColor(0xD7E4F2));

    Button1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), u"Valider"_s,
                              background);
    Button1->setObjectName(u"Button1"_s);
    Button1->setGeometry(346, 178, 87, 30);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter in another
    // control could then press it.
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(u"Fermer"_s, background);
    Button2->setObjectName(u"Button2"_s);
    Button2->setGeometry(440, 178, 87, 30);
    Button2->setAutoDefault(false);

    connect(Edit1, &QLineEdit::textChanged, this, &TForm16::Edit1Change);
    connect(ListBox1, &CandidateList::itemDoubleClicked, this, [this] {
        if (!ListBox1->selectedLine().isEmpty()) {
            Button1Click();
        }
    });
    connect(ListBox1, &CandidateList::enterPressed, this, &TForm16::Button1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm16::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm16::reject);
}

void TForm16::reset() {
    Edit1->clear();
    ListBox1->clear();
}

// The fields are emptied after QDialog::done, so slots on its finished, accepted and rejected
// signals can still read them. Escape and the title bar's close button come through here too, by
// way of reject.
void TForm16::done(int result) {
    QDialog::done(result);
    reset();
}

void TForm16::inkInstruction() {
    // The label lies on the gradient's top, the look's shadow colour: its ink follows the look.
    const QColor paper = palette().color(QPalette::Dark);
    Label1->setStyleSheet(u"color: %1; background: transparent;"_s.arg(readableInk(paper).name()));
}

// Picks the ink anew at each showing, since the palette may have changed while the window was
// hidden.
void TForm16::showEvent(QShowEvent* event) {
    inkInstruction();
    QDialog::showEvent(event);
    Edit1->setFocus();
}

bool TForm16::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListBox1->setFocus();
            // With no candidates the focus still moves to the list, but no row is made current.
            if (ListBox1->count() > 0) {
                ListBox1->setCurrentRow(0);
            }
            // Consumes the key, so the same Enter does not travel on to the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm16::Edit1Change(const QString& text) {
    // Nothing typed, nothing recognised.
    ListBox1->setLines(text.isEmpty() || !recognise ? QStringList() : recognise(text));
}

void TForm16::Button1Click() {
    // Takes its own copy of the line, because accept empties the list through done. Without a
    // selection the window stays open.
    const QString entry = ListBox1->selectedLine();
    if (entry.isEmpty()) {
        return;
    }
    if (onValidate) {
        // Runs while the window is still open; with no callback set, the window simply closes.
        onValidate(entry);
    }
    accept();
}

} // namespace symptora
