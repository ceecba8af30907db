/*
 * Asks whether a diagnosis was right and how sure the answer is, and echoes the two as one signed
 * level in a read-only line. The radio buttons and the slider hold the answer: right() and level()
 * read it straight from them, so the choice can still be read once the dialog is closed. Every
 * change made by the user passes through showLevel(), and each opening resets the controls.
 */
#include "ui/learning_dialog.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

using namespace Qt::StringLiterals;

namespace symptora {

TApprentissage_Form::TApprentissage_Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(u"TApprentissage_Form"_s);
    setWindowTitle(u"Apprentissage"_s);
    setFixedSize(kClientWidth, kClientHeight);

    RG_Diagnostic = new QGroupBox(u"Diagnostic sélectionné"_s, this);
    RG_Diagnostic->setObjectName(u"RG_Diagnostic"_s);
    RG_Diagnostic->setGeometry(8, 6, 179, 78);
    RB_B = new QRadioButton(u"Bon "_s, RG_Diagnostic);
    RB_B->setObjectName(u"RB_B"_s);
    RB_B->setGeometry(14, 24, 150, 20);
    RB_M = new QRadioButton(u"Mauvais"_s, RG_Diagnostic);
    RB_M->setObjectName(u"RB_M"_s);
    RB_M->setGeometry(14, 48, 150, 20);
    RB_B->setChecked(true);

    TB = new QSlider(Qt::Horizontal, this);
    TB->setObjectName(u"TB"_s);
    TB->setGeometry(8, 92, 179, 32);
    TB->setRange(1, 5);
    TB->setPageStep(1);
    TB->setTickPosition(QSlider::TicksBelow);
    TB->setTickInterval(1);
    TB->setValue(1);

    Ed = new QLineEdit(this);
    Ed->setObjectName(u"Ed"_s);
    Ed->setGeometry(8, 132, 179, 24);
    Ed->setReadOnly(true);

    SB_Apprendre = new QPushButton(u"Apprendre"_s, this);
    SB_Apprendre->setObjectName(u"SB_Apprendre"_s);
    SB_Apprendre->setGeometry(45, 172, 105, 36);
    QFont bold = SB_Apprendre->font();
    bold.setBold(true);
    SB_Apprendre->setFont(bold);
    // Push buttons in a QDialog are auto-default. With that off, Enter does not press this one and
    // accept a judgement by accident.
    SB_Apprendre->setAutoDefault(false);

    connect(TB, &QSlider::valueChanged, this, &TApprentissage_Form::showLevel);
    connect(RB_B, &QRadioButton::clicked, this, &TApprentissage_Form::showLevel);
    connect(RB_M, &QRadioButton::clicked, this, &TApprentissage_Form::showLevel);
    connect(SB_Apprendre, &QPushButton::clicked, this, &QDialog::accept);
    showLevel();
}

bool TApprentissage_Form::right() const {
    return !RB_M->isChecked();
}

int TApprentissage_Form::level() const {
    return TB->value();
}

void TApprentissage_Form::showLevel() {
    // The sign is the verdict and the digit the slider: "Mauvais" at 3 reads "Niveau de fiabilité
    // : -3".
    Ed->setText(u"Niveau de fiabilité : "_s + (right() ? u'+' : u'-') + QString::number(level()));
}

void TApprentissage_Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every opening starts from a right diagnosis at the lowest level.
    RB_B->setChecked(true);
    TB->setValue(1);
    // setChecked() emits no clicked, and setValue(1) emits nothing when the level is already 1, so
    // without this call a former "-1" would stay on the line.
    showLevel();
}

} // namespace symptora
