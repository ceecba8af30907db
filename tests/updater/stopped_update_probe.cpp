// A stand-in for Update, without a window, for the tests that need a real process: it runs the
// whole update in the folder given and, when asked, kills itself at one step of the swap (a
// crash or a power cut there). Built as "Update" in a folder of its own, so that the main
// program's lock check sees an updater.
//
// Arguments: FOLDER HOST PUBLIC_KEY_HEX STOP_AT_STEP (-1: never). Prints "steps N", and what
// the physician would read on stderr.
#include "updater/update_job.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        return 64;
    }
    using namespace symptora::updater;
    const int stopAt = args[4].toInt();
    int steps = 0;
    UpdateSettings settings{args[1], args[2], args[3].toLatin1(), {}, {}, {}, {}};
    settings.swapStep = [stopAt, &steps](int step) {
        steps = step + 1;
        if (step == stopAt) {
            std::raise(SIGKILL);
        }
    };
    const std::atomic_bool goOn{false};
    const UpdateOutcome outcome = runUpdate(settings, goOn);
    std::printf("steps %d\n", steps);
    if (!outcome.message.isEmpty()) {
        std::fprintf(stderr, "%s\n", outcome.message.toUtf8().constData());
    }
    return outcome.status == UpdateOutcome::Status::Installed ? 0 : 1;
}
