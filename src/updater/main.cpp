// Update: installs a new release of Symptora handed over in Update.tmp, then starts it again.
#include "updater/update_job.h"
#include "updater/update_window.h"
#include "updater/updater_settings.h"
#include "updater/updater_shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>

using namespace symptora::updater;

int main(int argc, char** argv) {
    // Without the hand-off there is nothing to do: end before showing anything.
    if (!QFile::exists(QDir::current().filePath(QString::fromUtf16(kHandOffFile)))) {
        return 0;
    }
    // A second updater started meanwhile leaves the work to the first.
    QLockFile lock(QDir::current().filePath(QStringLiteral("Update.lock")));
    if (!lock.tryLock(0)) {
        return 0;
    }
    QApplication app(argc, argv);
    DesktopUpdaterShell shell;
    UpdateSettings settings{QDir::currentPath(),
                            QString::fromUtf8(SYMPTORA_PUBLISHER_HOST_UTF8),
                            QByteArray(SYMPTORA_UPDATE_PUBLIC_KEY_HEX),
                            {},
                            {}};
    TSymptora_UpDate window(shell, std::move(settings));
    window.show();
    QApplication::exec();
    return 0;
}
