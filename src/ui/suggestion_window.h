// "Suggestion": the signs recognised in the physician's own words, one to pick.
#pragma once

#include <QDialog>

class QLabel;
#include <functional>

namespace symptora {

class CandidateList;
class DialogService;

class TForm12 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent);

    // Replaces the candidates; the first is selected when the window shows. typedAsAbsent
    // shows "Signe saisi comme absent" above them.
    void setCandidates(const QStringList& candidates, bool typedAsAbsent = false);
    QStringList candidates() const;
    QString selectedLine() const;

    // Runs the window modal through dialogs; the candidates are gone when it closes.
    int showModal(DialogService& dialogs);
    // True while the window is shown modal.
    bool isShowing() const { return showing_; }

    // Double click or Enter on a line: the picked sign is accepted, then the window closes.
    std::function<void()> onAccept;

    CandidateList* LB_S_RI;
    QLabel* Label_Absent;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void accepted();

    bool showing_ = false;
};

} // namespace symptora
