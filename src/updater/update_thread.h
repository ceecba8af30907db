// The updater's one worker: does the whole work off the user-interface thread and hands the
// outcome to the window there without waiting for it, so that neither ever waits on the other.
#pragma once

#include "updater/update_job.h"

#include <QThread>
#include <atomic>

namespace symptora::updater {

class TUpdateThread final : public QThread {
    Q_OBJECT
public:
    explicit TUpdateThread(UpdateSettings settings);

    // Asks the work to stop before it touches any installed file; safe from any thread.
    void cancel() { cancel_.store(true); }

signals:
    // Queued to the window's thread; lost with the window if it is gone by then.
    void outcomeReady(const symptora::updater::UpdateOutcome& outcome);

protected:
    void run() override;

private:
    UpdateSettings settings_;
    std::atomic_bool cancel_{false};
};

} // namespace symptora::updater
