// "Diagnostic final": the one diagnosis the formula still evokes, blinking, and whether to go
// on questioning.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

namespace symptora {

class TForm14 final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 394;
    static constexpr int kClientHeight = 136;
    static constexpr int kBlinkMilliseconds = 100;

    explicit TForm14(QWidget* parent);

    // The labels and the diagnosis shown; the caption is the product's name.
    void showDiagnosis(const QString& diagnosis);

    // One tick of the blink: the diagnosis turns red, or back to the window-text colour.
    void blink();
    // The colour the diagnosis has now.
    QColor diagnosisColour() const;

    QLabel* Label1;
    QTextEdit* RE_Diagnostic;
    QLabel* Label2;
    QPushButton* SB_Continuer; // closes with 1
    QPushButton* SB_Terminer;  // "OK : Terminer", closes with 0
    QTimer* Timer1;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintDiagnosis(const QColor& colour);
};

} // namespace symptora
