/*
 * Turns the server's version text into a started updater, or into a decision to go on with the
 * present program. The decision rests on the server text, the local version, the updater's
 * presence and the version recorded as failed. Only a hand-over writes the hand-off file, and only
 * a written file leads to a start; a failed start removes the file again.
 */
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

// A file that is absent or cannot be opened gives an empty array, the same as an empty file.
QByteArray readFailedVersion(const QDir& folder) {
    QFile file(folder.filePath(QString::fromUtf16(kFailedUpdateFileName)));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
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
    // Written before the start, so that the updater finds it complete.
    const QString handOff = workingFolder.filePath(QString::fromUtf16(kHandOffFileName));
    QString error;
    if (!writeWholeFile(handOff, handOffBytes(serverText), &error)) {
        // The program goes on with its present version; an empty file would mislead the
        // updater.
        boxes.ask(errorBox(error));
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
