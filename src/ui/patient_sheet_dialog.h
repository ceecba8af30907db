// "Fiche patient": the patient's name, sex and age band for a new working sheet.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace symptora {

class PatientSheetHost;

class TForm4 final : public QDialog {
    Q_OBJECT
public:
    TForm4(PatientSheetHost& host, QWidget* parent);

    // Run just before the dialog is shown. With a patient named by the Prm keys, the sheet
    // is started at once and true returned: the dialog is then not to be shown. Otherwise
    // the fields start from "Sans nom", "Féminin" and "Sans précision". Throws DbError.
    bool FormShow();

    // OK: starts a working sheet for the patient the fields describe, without showing the
    // dialog when it is not shown, and closes it unless a pending sign is still waiting.
    void Button1Click();

    // Sets the fields back to a sheet: its name, sex code and age band code.
    void describe(const QString& name, const QString& sex, const QString& band);
    // Selects the sex whose code is given ("h" or "f"); another code changes nothing.
    void checkSex(const QString& sex);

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

private:
    void checkAge(const QString& band);

    PatientSheetHost& host_;
};

} // namespace symptora
