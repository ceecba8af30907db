// "Apprentissage": whether the retained diagnosis was right, and how sure the physician is.
#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace symptora {

class TApprentissage_Form final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 195;
    static constexpr int kClientHeight = 222;

    explicit TApprentissage_Form(QWidget* parent);

    // The judgement chosen: "Bon " (true) or "Mauvais", at a level from 1 to 5.
    bool right() const;
    int level() const;

    QGroupBox* RG_Diagnostic;
    QRadioButton* RB_B;
    QRadioButton* RB_M;
    QSlider* TB;
    QLineEdit* Ed;
    // Closes the dialog as accepted: the window records the judgement.
    QPushButton* SB_Apprendre;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showLevel();
};

} // namespace symptora
