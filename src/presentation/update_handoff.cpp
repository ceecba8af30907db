#include "presentation/update_handoff.h"

#include "core/program_starter.h"
#include "core/update_decision.h"
#include "core/whole_file.h"
#include "presentation/message_boxes.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

QByteArray readBeside(const QDir& folder, const char16_t* name) {
    QFile file(folder.filePath(QString::fromUtf16(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // These files hold a few lines; anything larger was not written by the updater.
    return file.read(4096);
}

} // namespace

bool handOverToUpdater(const QString& serverText, const QString& localVersion,
                       const HandOffPlace& place, const QDate& today, ProgramStarter& starter,
                       MessageBoxes& boxes) {
    const QDir programFolder(place.programFolder);
    const QDir workingFolder(place.workingFolder);
    const QString updater = programFolder.filePath(updaterFileName());
    const UpdateHistory history{readBeside(workingFolder, kFailedUpdateFileName),
                                readBeside(workingFolder, kInstalledUpdateFileName)};
    switch (decideUpdate(serverText, localVersion, QFile::exists(updater), history, today)) {
    case UpdateDecision::Nothing:
    case UpdateDecision::AlreadyFailed:
    case UpdateDecision::AlreadyInstalled:
        return false;
    case UpdateDecision::UpdaterMissing:
        boxes.ask(errorBox(u"Fichier \"Update.exe\" manquant, échec de la mise à jour."_s));
        return false;
    case UpdateDecision::HandOver:
        break;
    }
    const QString handOff = workingFolder.filePath(QString::fromUtf16(kHandOffFileName));
    const QByteArray bytes = handOffBytes(serverText);
    QString error;
    bool written = writeWholeFile(handOff, bytes, &error);
    // Read back: an updater started on an empty or cut file would end at once without a word.
    if (written && readBeside(workingFolder, kHandOffFileName) != bytes) {
        QFile::remove(handOff);
        written = false;
        error =
            u"Impossible d'enregistrer le fichier \"%1\" : le disque est peut-être plein."_s.arg(
                QDir::toNativeSeparators(handOff));
    }
    if (!written) {
        // The program goes on with its present version and says why.
        boxes.ask(errorBox(u"La mise à jour de Symptora ne peut pas démarrer. "_s + error));
        return false;
    }
    if (!starter.startDetached(updater, place.workingFolder)) {
        // Left behind, the file would let a later hand start of the updater install anyway.
        QFile::remove(handOff);
        return false;
    }
    return true;
}

bool resumeUnfinishedUpdate(const HandOffPlace& place, ProgramStarter& starter) {
    if (!QFile::exists(
            QDir(place.workingFolder).filePath(QString::fromUtf16(kUnfinishedUpdateFileName)))) {
        return false;
    }
    return starter.startDetached(QDir(place.programFolder).filePath(updaterFileName()),
                                 place.workingFolder);
}

} // namespace symptora
