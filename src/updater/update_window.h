// The updater's only window: tells the physician an update is under way, then how it ended,
// and starts the main program again on "OK".
#pragma once

#include "updater/update_job.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace symptora::updater {

class TUpdateThread;
class UpdaterShell;

class TSymptora_UpDate final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 423;
    static constexpr int kClientHeight = 116;

    // Starts the work at once.
    TSymptora_UpDate(UpdaterShell& shell, UpdateSettings settings, QWidget* parent = nullptr);
    ~TSymptora_UpDate() override;

    // On the user-interface thread, once the worker is done.
    void UpdateUI(const QString& version, bool recordsKept);
    void ShowError(const QString& message);
    void nothingToDo();

    // True once the worker has ended.
    bool workDone() const;

    QLabel* Label_UpDate;
    QLabel* Label_MSG;
    QPushButton* SB_OK;
    // Stops the work and starts the installed Symptora again; closing the window does the same.
    QPushButton* SB_Annuler;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SB_OKClick();
    void SB_AnnulerClick();
    void showOutcome(const UpdateOutcome& outcome);
    void offerOk();

    UpdaterShell& shell_;
    QString folder_;
    std::unique_ptr<TUpdateThread> worker_;
    bool finished_ = false;
    bool cancelling_ = false;
};

// The main program's file in folder ("Symptora.exe" on Windows).
QString mainProgramPath(const QString& folder);

} // namespace symptora::updater
