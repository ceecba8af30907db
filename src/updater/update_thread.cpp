#include "updater/update_thread.h"

#include "updater/update_window.h"

namespace symptora::updater {

TUpdateThread::TUpdateThread(UpdateSettings settings, TSymptora_UpDate& window)
    : settings_(std::move(settings)), window_(window) {}

void TUpdateThread::run() {
    const UpdateOutcome outcome = runUpdate(settings_);
    FVersion = outcome.version;
    TSymptora_UpDate* window = &window_;
    // Widgets belong to the user-interface thread: the worker only queues calls to it.
    switch (outcome.status) {
    case UpdateOutcome::Status::Installed:
        QMetaObject::invokeMethod(
            window,
            [window, version = FVersion, kept = outcome.recordsKept] {
                window->UpdateUI(version, kept);
            },
            Qt::BlockingQueuedConnection);
        break;
    case UpdateOutcome::Status::Failed:
        QMetaObject::invokeMethod(
            window, [window, error = outcome.error] { window->ShowError(error); },
            Qt::BlockingQueuedConnection);
        break;
    case UpdateOutcome::Status::NoHandOff:
        QMetaObject::invokeMethod(
            window, [window] { window->nothingToDo(); }, Qt::QueuedConnection);
        break;
    }
}

} // namespace symptora::updater
