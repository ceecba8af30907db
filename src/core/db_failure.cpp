/*
 * Turns an engine result code into a DbError that carries French text for the physician. dbFailure
 * first lets classifyDbFailure reduce the code to a DbFailure, then dbFailureMessage words that
 * kind for the given file, and the engine's own text goes along as the detail. No state is kept
 * between calls, but the wording for a missing or damaged file depends on what lies on the disk
 * when the message is built.
 */
#include "core/db_failure.h"

#include "core/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// Each part becomes a line of the message. fromUtf16 gets no length here, so it reads the
// separator up to its terminating zero.
QString lines(std::initializer_list<QString> parts) {
    return QStringList(parts).join(QString::fromUtf16(kMessageLineBreak));
}

} // namespace

DbFailure classifyDbFailure(int sqliteCode, bool opening) {
    // SQLite keeps the primary code in the low byte of an extended one: SQLITE_IOERR_READ is 266,
    // and 266 & 0xFF gives 10, SQLITE_IOERR. Without the mask, extended codes would fall through
    // to Statement.
    switch (sqliteCode & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return DbFailure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbFailure::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return DbFailure::ReadOnly;
    case SQLITE_FULL:
        return DbFailure::DiskFull;
    case SQLITE_CANTOPEN:
        // KbConnection::handle passes true for opening, while errors from KbQuery use the default
        // false, so the same code gives Missing in the first case and ReadOnly in the second.
        return opening ? DbFailure::Missing : DbFailure::ReadOnly;
    case SQLITE_IOERR:
        return DbFailure::Unreadable;
    default:
        // Ordinary SQL errors and broken constraints end here. checkKbFile reads this kind as
        // Damaged, because its own statements are expected to work on a sound file.
        return DbFailure::Statement;
    }
}

QString dbFailureMessage(DbFailure kind, const QString& kbPath) {
    const QFileInfo file(kbPath);
    const QString name = file.fileName();
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    switch (kind) {
    case DbFailure::Missing:
        // A folder bearing the file's name passes the exists() test of checkKbFile and fails only
        // when it is opened, so it needs its own advice: telling the physician that nothing is
        // there would contradict what the file manager shows.
        if (file.isDir()) {
            return lines(
                {u"À la place du fichier \"%1\", le dossier \"%2\" contient un dossier du même "
                 u"nom : Symptora ne peut pas lire sa base de connaissances."_s.arg(name, folder),
                 u"Renommez ou déplacez ce dossier, puis remettez le fichier \"%1\" à sa place ; "
                 u"réinstallez Symptora si vous ne l'avez plus."_s.arg(name)});
        }
        // The two-argument arg fills both places in one pass, so a "%2" that happens to be part of
        // the file name stays as it is. Chained calls would replace it with the folder.
        return lines(
            {u"Le fichier \"%1\" est introuvable dans le dossier \"%2\"."_s.arg(name, folder),
             u"Symptora doit être lancé depuis son dossier d'installation ; "
             u"réinstallez-le si le fichier a été supprimé."_s});
    case DbFailure::Damaged: {
        const QString backup = name + u".bak"_s;
        // Both remedies make the physician keep the damaged file, since it also holds the patient
        // records. For "base.db" the copy looked for is "base.db.bak" in the same folder.
        const QString remedy =
            QFileInfo::exists(file.absoluteDir().filePath(backup))
                ? u"Une copie de sauvegarde \"%1\" se trouve dans le même dossier : fermez "
                  u"Symptora, renommez le fichier endommagé sans le supprimer et mettez cette "
                  u"copie à sa place."_s.arg(backup)
                : u"Copiez-le en lieu sûr, puis réinstallez Symptora pour retrouver une base "
                  u"intacte."_s;
        return lines({u"Le fichier \"%1\" (dossier \"%2\") est endommagé : Symptora ne peut "
                      u"pas le lire."_s.arg(name, folder),
                      u"Ce fichier contient aussi vos fiches patients, vos analyses et vos "
                      u"scores : ne le supprimez pas."_s,
                      remedy});
    }
    case DbFailure::Locked:
        return lines({u"Le fichier \"%1\" est utilisé par un autre programme."_s.arg(name),
                      u"Attendez qu'il ait terminé ou fermez-le, puis recommencez."_s});
    case DbFailure::ReadOnly:
        return lines(
            {u"Le fichier \"%1\" ou son dossier \"%2\" est en lecture seule : les "
             u"fiches et les analyses ne peuvent pas être enregistrées."_s.arg(name, folder),
             u"La recherche reste possible. Pour enregistrer, demandez à "
             u"l'administrateur du poste d'autoriser l'écriture dans ce dossier."_s});
    case DbFailure::DiskFull:
        return lines({u"Le disque qui contient le fichier \"%1\" est plein : "
                      u"l'enregistrement n'a pas été fait."_s.arg(name),
                      u"Libérez de la place sur le disque, puis recommencez."_s});
    case DbFailure::Unreadable:
        return lines({u"Le système a refusé de lire ou d'écrire le fichier \"%1\" "
                      u"(dossier \"%2\")."_s.arg(name, folder),
                      u"Vérifiez le disque ou le partage réseau, puis relancez Symptora."_s});
    // Statement leaves the switch for the general text below. With no default label, the compiler
    // can warn when a new DbFailure has no message.
    case DbFailure::Statement:
        break;
    }
    return lines({u"La base de connaissances a refusé l'opération demandée."_s,
                  u"Si le problème persiste, signalez-le à l'éditeur de Symptora."_s});
}

DbError dbFailure(int sqliteCode, const QString& engineText, const QString& kbPath, bool opening) {
    const DbFailure kind = classifyDbFailure(sqliteCode, opening);
    return DbError(dbFailureMessage(kind, kbPath), kind, engineText);
}

} // namespace symptora
