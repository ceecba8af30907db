/*
 * Builds the patient dialog and converts between its fields and a PatientChoice. setChoice turns
 * the codes into checked buttons and choice reads them back, so the code tables of the two must
 * stay alike. The OK button and Enter in a field both end in Button1Click, which passes the choice
 * to onChosen and closes the dialog if it agrees.
 */
#include "ui/patient_sheet_dialog.h"

#include "core/sheet_label.h"
#include "records/patient_captions.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Radio buttons exclude each other within one parent. Giving each its group box as parent keeps
// the sex and the age band independent.
QRadioButton* radio(const char16_t* name, const QString& caption, QGroupBox* group,
                    QVBoxLayout* layout) {
    auto* button = new QRadioButton(caption, group);
    button->setObjectName(QString::fromUtf16(name));
    layout->addWidget(button);
    return button;
}

} // namespace

TForm4::TForm4(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(u"TForm4"_s);
    setWindowTitle(u"Fiche patient"_s);

    Edit1 = new QLineEdit(QString::fromUtf16(kUnnamedPatient), this);
    Edit1->setObjectName(u"Edit1"_s);

    auto* sexGroup = new QGroupBox(u"Sexe"_s, this);
    auto* sexLayout = new QVBoxLayout(sexGroup);
    rb1 = radio(u"rb1", sexCaption(u"h"_s), sexGroup, sexLayout);
    rb2 = radio(u"rb2", sexCaption(u"f"_s), sexGroup, sexLayout);
    sexLayout->addStretch();
    // One button of each group is checked from the start, so choice has an answer even if
    // setChoice was not called.
    rb2->setChecked(true);

    auto* ageGroup = new QGroupBox(u"Age"_s, this);
    auto* ageLayout = new QVBoxLayout(ageGroup);
    rb3 = radio(u"rb3", ageBandCaption(u"1"_s), ageGroup, ageLayout);
    rb4 = radio(u"rb4", ageBandCaption(u"2"_s), ageGroup, ageLayout);
    rb5 = radio(u"rb5", ageBandCaption(u"3"_s), ageGroup, ageLayout);
    rb6 = radio(u"rb6", ageBandCaption(QString()), ageGroup, ageLayout);
    rb6->setChecked(true);

    Button1 = new QPushButton(u"OK"_s, this);
    Button1->setObjectName(u"Button1"_s);
    // Enter is handled by every field itself; the button must not answer it a second time.
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);

    auto* groups = new QHBoxLayout;
    groups->addWidget(sexGroup);
    groups->addWidget(ageGroup);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Edit1);
    layout->addLayout(groups);
    layout->addLayout(buttonRow);
    // The dialog takes the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // An event filter sees a key before the field does. Button1 is not in the list, so a field
    // added to the dialog must be added here for Enter to work in it.
    for (QWidget* field : std::initializer_list<QWidget*>{Edit1, rb1, rb2, rb3, rb4, rb5, rb6}) {
        field->installEventFilter(this);
    }
}

void TForm4::setChoice(const PatientChoice& choice) {
    Edit1->setText(choice.name);
    if (choice.sex == u"h"_s) {
        rb1->setChecked(true);
    } else if (choice.sex == u"f"_s) {
        rb2->setChecked(true);
    }
    // The empty code is a real entry, the one of rb6. A band of "2" checks rb4, an empty band
    // checks rb6, and a code outside the table leaves the band as it was.
    const std::pair<QRadioButton*, QString> bands[] = {
        {rb3, u"1"_s}, {rb4, u"2"_s}, {rb5, u"3"_s}, {rb6, QString()}};
    for (const auto& [button, code] : bands) {
        if (code == choice.band) {
            button->setChecked(true);
        }
    }
}

PatientChoice TForm4::choice() const {
    // rb1 alone decides the sex: when it is not checked the code is "f".
    PatientChoice chosen{Edit1->text(), rb1->isChecked() ? u"h"_s : u"f"_s, QString()};
    const std::pair<QRadioButton*, QString> bands[] = {
        {rb3, u"1"_s}, {rb4, u"2"_s}, {rb5, u"3"_s}, {rb6, QString()}};
    for (const auto& [button, code] : bands) {
        if (button->isChecked()) {
            chosen.band = code;
        }
    }
    return chosen;
}

void TForm4::Button1Click() {
    // Without a handler the dialog simply accepts. A handler that returns false keeps it open with
    // the fields as entered.
    if (!onChosen || onChosen(choice())) {
        accept();
    }
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main keyboard's key and Key_Enter the keypad's. Returning true stops
        // the event, so neither the field nor the dialog handles it again.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace symptora
