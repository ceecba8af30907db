// "Interrogatoire Symptora": one question of the interrogation, on a sign of a hypothesis.
#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

namespace symptora {

class TForm9 final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 417;
    static constexpr int kClientHeight = 196;

    explicit TForm9(QWidget* parent);

    // RE_I emptied and filled with the question on sign for hypothesis.
    void ask(const QString& hypothesis, const QString& sign);

    QTextEdit* RE_I;
    // The answers; each closes the window with its code (Oui 1, Non 2, Ignorer 3, Rejeter 4,
    // Arrêter 0).
    QPushButton* SB_Oui;
    QPushButton* SB_Non;
    QPushButton* SB_Ignorer;
    QPushButton* SB_Rejeter;
    QPushButton* SB_Arreter;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void paintFixedColours();
};

} // namespace symptora
