// The diagnostic report from the main window: "PDF" and the Praxilo path dialog.
#include "presentation/case_session.h"
#include "ui/advanced_list_view.h"
#include "ui/dialog_service.h"
#include "ui/main_window.h"
#include "ui/praxilo_path_dialog.h"
#include "ui/report_progress.h"
#include "ui/shell_services.h"
#include "ui/url_opener.h"

#include <QComboBox>
#include <QUrl>

namespace symptora {

// Hands the report the results as the list shows them. Form8 receives a function instead of a
// finished ReportScreen, so a call reads the list as it stands at that moment. Its window must
// exist before openPraxiloPath is used.
void TForm1::connectReport() {
    Form8 = new TForm8(
        *session_, services_.dialogs, [this] { return reportScreen(); }, this);
}

ReportScreen TForm1::reportScreen() const {
    ReportScreen screen;
    screen.versionText = label_.versionText;
    screen.sortText = CB_CLS->currentText();
    const QTreeWidgetItem* header = AListView1->headerItem();
    screen.percentCaption = header->text(0);
    screen.diagnosisCaption = header->text(1);
    const int count = AListView1->topLevelItemCount();
    screen.rows.reserve(static_cast<size_t>(count));
    // Rows are copied in displayed order, so the report follows the sort the user sees.
    for (int row = 0; row < count; ++row) {
        const QTreeWidgetItem* item = AListView1->topLevelItem(row);
        screen.rows.push_back({item->text(0), item->text(1)});
    }
    return screen;
}

void TForm1::SpeedButton3Click() {
    ReportProgressWindow progress(this);
    const QString written =
        session_->SpeedButton3Click(reportScreen(), services_.dialogs, progress.progress());
    // An empty path means there is no file to open.
    if (!written.isEmpty()) {
        services_.opener.openUrl(QUrl::fromLocalFile(written));
    }
}

void TForm1::openPraxiloPath() {
    Form8->FormShow();
    services_.dialogs.execDialog(*Form8);
    // Read back however the dialog was closed, so the window's copy agrees with the session.
    praxiloPath_ = session_->praxiloPath();
}

} // namespace symptora
