// "Fiche patient": the patient's name, sex and age band for a new working sheet.
#pragma once

#include "presentation/patient_choice.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace symptora {

class TForm4 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent);

    // The fields set to a sheet's name, sex code and age band code (empty: "Sans précision");
    // a sex code other than "h" or "f" leaves the sex as it is.
    void setChoice(const PatientChoice& choice);
    // What the fields describe.
    PatientChoice choice() const;

    // OK (the button or Enter in any field): the fields go to onChosen, which says whether the
    // dialog may close.
    void Button1Click();
    std::function<bool(const PatientChoice&)> onChosen;

    QLineEdit* Edit1;
    QRadioButton* rb1; // Masculin
    QRadioButton* rb2; // Féminin
    QRadioButton* rb3; // Inférieur a 15 ans
    QRadioButton* rb4; // Entre 15 et 45 ans
    QRadioButton* rb5; // Supérieur a 45 ans
    QRadioButton* rb6; // Sans précision
    QPushButton* Button1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace symptora
