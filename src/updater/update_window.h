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

    // On the user-interface thread, for the worker.
    void UpdateUI(const QString& version, bool recordsKept);
    void ShowError(const QString& description);
    void nothingToDo();

    // True once the worker has ended.
    bool workDone() const;

    QLabel* Label_UpDate;
    QLabel* Label_MSG;
    QPushButton* SB_OK;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void SB_OKClick();

    UpdaterShell& shell_;
    QString folder_;
    std::unique_ptr<TUpdateThread> worker_;
    bool finished_ = false;
};

// The main program's file in folder ("Symptora.exe" on Windows).
QString mainProgramPath(const QString& folder);

} // namespace symptora::updater
