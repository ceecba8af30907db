#include "ui/reading_progress_window.h"

#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// The dialog counts in kilobytes: an int holds any notes file's size in them.
int kilobytes(qint64 bytes) {
    return static_cast<int>(bytes / 1024);
}

} // namespace

ReadingProgressWindow::ReadingProgressWindow(QWidget* parent)
    : dialog_(
          std::make_unique<QProgressDialog>(u"Ouverture des notes..."_s, QString(), 0, 1, parent)) {
    dialog_->setWindowTitle(u"Symptora"_s);
    // Modal, so that each step lets the window repaint and nothing else be done meanwhile.
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setAutoClose(true);
    dialog_->setMinimumDuration(500);
    dialog_->setValue(0);
}

ReadingProgressWindow::~ReadingProgressWindow() = default;

void ReadingProgressWindow::advance(qint64 done, qint64 total) {
    dialog_->setMaximum(std::max(1, kilobytes(total)));
    dialog_->setValue(std::min(dialog_->maximum(), kilobytes(done)));
}

ReadingProgressOpener ReadingProgressWindow::opener(QWidget* parent) {
    return [parent]() -> std::unique_ptr<ReadingProgress> {
        return std::make_unique<ReadingProgressWindow>(parent);
    };
}

} // namespace symptora
