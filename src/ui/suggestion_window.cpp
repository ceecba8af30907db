/*
 * Shows a list of lines and lets the user pick one. setCandidates fills the list and sizes the
 * window, showModal runs it, and a double click or Enter goes through accepted, which calls
 * onAccept and then closes. Closing empties the list, so the pick has to be read with selectedLine
 * from inside onAccept, not after showModal returns.
 */
#include "ui/suggestion_window.h"

#include "ui/candidate_list.h"
#include "ui/dialog_service.h"
#include "ui/fixed_paper.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {
constexpr int kHeight = 203;
constexpr int kAbsentLabelHeight = 22;
} // namespace

TForm12::TForm12(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(u"TForm12"_s);
    setWindowTitle(u"Suggestion"_s);
    setFixedSize(450, kHeight);

    Label_Absent = new QLabel(u"Signe saisi comme absent"_s, this);
    Label_Absent->setObjectName(u"Label_Absent"_s);
    Label_Absent->setGeometry(9, 6, 431, kAbsentLabelHeight - 4);
    QFont labelFont = Label_Absent->font();
    labelFont.setBold(true);
    Label_Absent->setFont(labelFont);
    // A fixed paper with a fixed ink: the dialog's own background is dark under some looks.
    Label_Absent->setStyleSheet(u"color: #B00000; background: #FFE4E4; padding-left: 4px;"_s);
    Label_Absent->hide();

    LB_S_RI = new CandidateList(true, this);
    LB_S_RI->setObjectName(u"LB_S_RI"_s);
    LB_S_RI->setGeometry(9, 11, 431, 180);
    QFont listFont = LB_S_RI->font();
    listFont.setFamilies({u"Microsoft Sans Serif"_s, u"Tahoma"_s, u"DejaVu Sans"_s});
    listFont.setPixelSize(13);
    LB_S_RI->setFont(listFont);
    paintPaper(LB_S_RI, QColor(0x6CFF6C));

    connect(LB_S_RI, &CandidateList::itemDoubleClicked, this, &TForm12::accepted);
    connect(LB_S_RI, &CandidateList::enterPressed, this, &TForm12::accepted);
}

void TForm12::setCandidates(const QStringList& candidates, bool typedAsAbsent) {
    // The notice takes a line above the list; the window grows by as much.
    const int shift = typedAsAbsent ? kAbsentLabelHeight : 0;
    Label_Absent->setVisible(typedAsAbsent);
    // With the notice the list starts at 11 + 22 = 33 and the height becomes 203 + 22 = 225, so
    // the margin below the list stays the same. Without it both go back to 11 and 203, which
    // undoes an earlier call.
    LB_S_RI->move(9, 11 + shift);
    setFixedSize(450, kHeight + shift);
    LB_S_RI->setLines(candidates);
    if (LB_S_RI->count() > 0) {
        LB_S_RI->setCurrentRow(0);
    }
}

QStringList TForm12::candidates() const {
    QStringList lines;
    for (int row = 0; row < LB_S_RI->count(); ++row) {
        lines.append(LB_S_RI->item(row)->text());
    }
    return lines;
}

QString TForm12::selectedLine() const {
    return LB_S_RI->selectedLine();
}

int TForm12::showModal(DialogService& dialogs) {
    showing_ = true;
    const int result = dialogs.execDialog(*this);
    showing_ = false;
    LB_S_RI->clear();
    return result;
}

void TForm12::done(int result) {
    // accept() and reject() both end in done(), so the list is emptied on either way out, before
    // the dialog reports its result.
    LB_S_RI->clear();
    QDialog::done(result);
}

void TForm12::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LB_S_RI->setFocus();
    if (LB_S_RI->count() > 0) {
        LB_S_RI->setCurrentRow(0);
    }
}

void TForm12::accepted() {
    // This has to come before accept(), which runs done() and clears the line that the callback
    // reads.
    if (onAccept) {
        onAccept();
    }
    accept();
}

} // namespace symptora
