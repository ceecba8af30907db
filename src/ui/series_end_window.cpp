/*
 * Lays out a fixed-size dialog that reports a finished series in three read-only fields. The
 * constructor leaves the fields empty, so showResult has to run before the window is shown. OK is
 * connected to nothing here: its owner must connect it and close the window.
 */
#include "ui/series_end_window.h"

#include "presentation/quiz_view.h"
#include "training/score_record.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

QLineEdit* resultField(QGroupBox* group, const char16_t* name, const QString& caption, int top) {
    auto* label = new QLabel(caption, group);
    // The label sits 4 pixels lower than its field so that their middles agree: with top 21, both
    // 25 + 8 and 21 + 12 give 33.
    label->setGeometry(16, top + 4, 80, 16);
    auto* field = new QLineEdit(group);
    field->setObjectName(QString::fromUtf16(name));
    field->setGeometry(104, top, 89, 24);
    field->setReadOnly(true);
    label->setBuddy(field);
    return field;
}

} // namespace

// CustomizeWindowHint drops the default title-bar controls, and only the title is asked for again.
TForm18::TForm18(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(u"TForm18"_s);
    setWindowTitle(u"Symptora"_s);
    setFixedSize(kClientWidth, kClientHeight);
    QFont font;
    font.setFamilies({u"Microsoft Sans Serif"_s, u"Tahoma"_s, u"DejaVu Sans"_s});
    // A size in pixels matches the fixed pixel geometries below, whatever the font resolution.
    font.setPixelSize(13);
    setFont(font);

    heading = new QLabel(u"Série de cas cliniques términée"_s, this);
    heading->setObjectName(u"heading"_s);
    heading->move(8, 8);
    heading->adjustSize();

    groupBox = new QGroupBox(u"Cas cliniques"_s, this);
    groupBox->setObjectName(u"groupBox"_s);
    groupBox->setGeometry(8, 30, 218, 121);
    Ed_j = resultField(groupBox, u"Ed_j", u"Justes :"_s, 21);
    Ed_t = resultField(groupBox, u"Ed_t", u"Total :"_s, 51);
    Ed_s = resultField(groupBox, u"Ed_s", u"Score :"_s, 81);

    OK = new QPushButton(u"OK"_s, this);
    OK->setObjectName(u"OK"_s);
    OK->setGeometry(90, 157, 75, 25);
    OK->setDefault(true);
}

void TForm18::showResult(const SeriesResult& result) {
    Ed_j->setText(QString::number(result.correct));
    Ed_t->setText(QString::number(result.total));
    Ed_s->setText(formatScore(result.score));
}

void TForm18::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done at each showing, so that the focus does not rest in a read-only field.
    OK->setFocus();
}

} // namespace symptora
