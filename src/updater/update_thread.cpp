/*
 * Emits the outcome only after runUpdate has returned and released the folder's lock.
 */
#include "updater/update_thread.h"

namespace symptora::updater {

TUpdateThread::TUpdateThread(UpdateSettings settings) : settings_(std::move(settings)) {}

void TUpdateThread::run() {
    emit outcomeReady(runUpdate(settings_, cancel_));
}

} // namespace symptora::updater
