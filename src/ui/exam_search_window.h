// "Recherche d'examens complémentaires": finds exam entries from the physician's own words.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace symptora {

class CandidateList;
class GradientPanel;

class TForm16 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm16(QWidget* parent);

    // The exam entries recognised in a text, at every change of Edit1.
    std::function<QStringList(const QString& text)> recognise;
    // "Valider" with a line selected: the entry is checked and validated; the window closes.
    std::function<void(const QString& entry)> onValidate;

    // Empties the text and the list before the window opens.
    void reset();

    GradientPanel* background;
    QLabel* Label1;
    QLineEdit* Edit1;
    CandidateList* ListBox1;
    QPushButton* Button1; // "Valider"
    QPushButton* Button2; // "Fermer"

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void inkInstruction();
    void Edit1Change(const QString& text);
    void Button1Click();
};

} // namespace symptora
