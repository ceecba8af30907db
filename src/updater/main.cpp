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
using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    const QDir folder = QDir::current();
    // Without the hand-off, or an update to finish, there is nothing to do: end before showing
    // anything.
    if (!QFile::exists(folder.filePath(QString::fromUtf16(kHandOffFile))) &&
        !QFile::exists(folder.filePath(QString::fromUtf16(kJournalFile)))) {
        return 0;
    }
    QLockFile lock(folder.filePath(u"Update.lock"_s));
    const bool locked = lock.tryLock(0);
    // A second updater started meanwhile leaves the work to the first.
    if (!locked && lock.error() == QLockFile::LockFailedError) {
        return 0;
    }
    QApplication app(argc, argv);
    DesktopUpdaterShell shell;
    if (!locked) {
        // Nothing can be written beside the program: say so rather than end without a word.
        shell.showMessage(nullptr, u"Erreur lors de la mise à jour : impossible de créer le "
                                   "fichier Update.lock dans le dossier du programme (disque "
                                   "plein ou dossier protégé en écriture)."_s);
        return 0;
    }
    UpdateSettings settings{folder.path(),
                            QString::fromUtf8(SYMPTORA_PUBLISHER_HOST_UTF8),
                            QByteArray(SYMPTORA_UPDATE_PUBLIC_KEY_HEX),
                            {},
                            {},
                            std::chrono::seconds(60),
                            {}};
    TSymptora_UpDate window(shell, std::move(settings));
    window.show();
    QApplication::exec();
    return 0;
}
