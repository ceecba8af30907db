// "Saisie libre": the physician describes one sign in their own words for the recognition.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace symptora {

class TForm44 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm44(QWidget* parent);

    // The text of the sign entry box, which the window opens with.
    void setEntry(const QString& text);

    // "OK   Interpétation": the window closes and the text is handed on for validation.
    std::function<void(const QString& text)> onInterpret;

    QLabel* Label1;
    QLineEdit* Edit1;
    QLineEdit* Edit2; // hidden under Edit1
    QLabel* Label2;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Button1Click();
};

} // namespace symptora
