#include "ui/report_progress.h"

#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace symptora {

ReportProgressWindow::ReportProgressWindow(QWidget* parent)
    : dialog_(std::make_unique<QProgressDialog>(u"Écriture du rapport PDF..."_s, QString(), 0, 1,
                                                parent)) {
    dialog_->setWindowTitle(u"Symptora"_s);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoClose(true);
    // A report of a few pages is written before the window would be worth showing.
    dialog_->setMinimumDuration(400);
}

ReportProgressWindow::~ReportProgressWindow() = default;

ReportProgress ReportProgressWindow::progress() {
    return [dialog = dialog_.get()](int done, int pages) {
        dialog->setMaximum(pages);
        dialog->setValue(done);
    };
}

} // namespace symptora
