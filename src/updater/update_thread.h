// The updater's one worker: does the whole work off the user-interface thread and hands the
// outcome to the window there, waiting until it has been shown.
#pragma once

#include "updater/update_job.h"

#include <QThread>

namespace symptora::updater {

class TSymptora_UpDate;

class TUpdateThread final : public QThread {
    Q_OBJECT
public:
    TUpdateThread(UpdateSettings settings, TSymptora_UpDate& window);

    // The version text read from Update.tmp, once the work has read it.
    QString FVersion;

protected:
    void run() override;

private:
    UpdateSettings settings_;
    TSymptora_UpDate& window_;
};

} // namespace symptora::updater
