#include "presentation/update_handoff.h"

#include "core/program_starter.h"
#include "core/update_decision.h"
#include "presentation/message_boxes.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

QByteArray readFailedVersion(const QDir& folder) {
    QFile file(folder.filePath(QString::fromUtf16(kFailedUpdateFileName)));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

bool writeHandOff(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

bool handOverToUpdater(const QString& serverText, const QString& localVersion,
                       const HandOffPlace& place, ProgramStarter& starter, MessageBoxes& boxes) {
    const QDir programFolder(place.programFolder);
    const QDir workingFolder(place.workingFolder);
    const QString updater = programFolder.filePath(updaterFileName());
    switch (decideUpdate(serverText, localVersion, QFile::exists(updater),
                         readFailedVersion(workingFolder))) {
    case UpdateDecision::Nothing:
    case UpdateDecision::AlreadyFailed:
        return false;
    case UpdateDecision::UpdaterMissing:
        boxes.ask(errorBox(u"Fichier \"Update.exe\" manquant, échec de la mise à jour."_s));
        return false;
    case UpdateDecision::HandOver:
        break;
    }
    const QString handOff = workingFolder.filePath(QString::fromUtf16(kHandOffFileName));
    if (!writeHandOff(handOff, handOffBytes(serverText))) {
        return false;
    }
    if (!starter.startDetached(updater, place.workingFolder)) {
        // Left behind, the file would let a later hand start of the updater install anyway.
        QFile::remove(handOff);
        return false;
    }
    return true;
}

} // namespace symptora
