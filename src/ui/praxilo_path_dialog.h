// "Chemin Praxilo": where the practice software Praxilo is installed, and the export of the
// diagnostic report to it.
#pragma once

#include "records/report_sheet.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace symptora {

class CaseSession;
class DialogService;

class TForm8 final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 470;
    static constexpr int kClientHeight = 132;

    // screen gives what the main window shows of the case when the export runs.
    TForm8(CaseSession& session, DialogService& dialogs, std::function<ReportScreen()> screen,
           QWidget* parent);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* SpeedButton1; // "..."
    QPushButton* SpeedButton3; // "Exporter vers le logiciel PRAXILO"
    QPushButton* SpeedButton2; // "Fermer"

    // Edit1 takes the stored Praxilo path; run each time the dialog opens.
    void FormShow();

private:
    void SpeedButton1Click();
    void Edit1Change(const QString& path);
    void SpeedButton3Click();

    CaseSession& session_;
    DialogService& dialogs_;
    std::function<ReportScreen()> screen_;
};

} // namespace symptora
