/*
 * Builds a titled box whose single OK button accepts it, under the same object name and title as
 * the patient sheet dialog.
 */
#include "ui/patient_sheet_placeholder.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace symptora {

PatientSheetPlaceholder::PatientSheetPlaceholder(QWidget* parent) : QDialog(parent) {
    setObjectName(u"TForm4"_s);
    setWindowTitle(u"Fiche patient"_s);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The standard button's own text can vary with platform and translation.
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buttons);
    resize(320, 120);
}

} // namespace symptora
