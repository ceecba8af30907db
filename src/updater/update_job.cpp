/*
 * Takes an update from the hand-off file to the installed files in one blocking call, runUpdate.
 * It leaves at once when there is neither a hand-off nor a swap journal, and otherwise works under
 * the folder's instance lock until it returns. A journal comes first: that swap is dealt with and
 * the call ends there. Without one, the hand-off is consumed, the package is downloaded, verified
 * and extracted into the staging folder, and FileSwap puts the files in place. The lambdas in
 * runUpdate share outcome and handOffBytes, so the bytes must be set before a success or failure
 * is recorded.
 */
#include "updater/update_job.h"

#include "updater/checked_file.h"
#include "updater/package_signature.h"
#include "updater/windows1252_text.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace symptora::updater {

namespace {

// Strips every trailing slash, so that the paths appended below bring the only one: "host//" gives
// "host". An empty host stays empty.
QString baseOf(const QString& host) {
    QString base = host;
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    return base;
}

enum class FailureKind { Refused, Network, Other };

// The signature is held in memory, so its download gets this limit instead of the package's.
constexpr qint64 kSignatureMaxBytes = 4096;

QString errorMessage(const QString& description) {
    return u"Erreur lors de la mise à jour : "_s + description;
}

// Waits for the main program to free the folder's lock. Nothing when taken, else why not.
std::optional<QString> takeInstanceLock(QLockFile& lock, std::chrono::milliseconds wait,
                                        const std::atomic_bool& cancel) {
    // Zero turns off expiry by age. With QLockFile's default of 30 seconds, the lock of a main
    // program open for longer could pass for stale and be taken while it still runs.
    lock.setStaleLockTime(0);
    const QDeadlineTimer deadline(wait);
    // Each try blocks for up to 100 ms, so a cancel is noticed about that fast, and a wait of 60 s
    // allows some 600 tries. The first try comes before both tests below, so a free lock is taken
    // even with a zero wait.
    while (!lock.tryLock(100)) {
        // Only a lock held by someone else is worth waiting for; any other error ends the wait at
        // once.
        if (lock.error() != QLockFile::LockFailedError) {
            return u"impossible de créer le fichier Data.kbx.lock dans le dossier du programme "
                   "(disque plein ou dossier protégé en écriture)"_s;
        }
        if (cancel.load() || deadline.hasExpired()) {
            return u"Symptora est encore ouvert ; fermez-le, puis relancez Symptora pour "
                   "reprendre la mise à jour"_s;
        }
    }
    return std::nullopt;
}

} // namespace

QUrl packageUrl(const QString& host) {
    return QUrl(baseOf(host) + u"/Files/Other/Update.syx"_s);
}

QUrl signatureUrl(const QString& host) {
    return QUrl(baseOf(host) + u"/Files/Other/Update.syx.sig"_s);
}

UpdateOutcome runUpdate(const UpdateSettings& settings, const std::atomic_bool& cancel) {
    const QDir folder(settings.folder);
    auto path = [&folder](const char16_t* name) {
        return folder.filePath(QString::fromUtf16(name));
    };
    UpdateOutcome outcome;
    const QString staging = path(kStagingFolder);
    // Tested before the lock, so a start with nothing to do neither creates the lock file nor
    // waits for the main program.
    if (!QFile::exists(path(kJournalFile)) && !QFile::exists(path(kHandOffFile))) {
        return outcome;
    }

    // Nothing is touched while the main program runs from this folder.
    QLockFile instanceLock(path(kInstanceLock));
    // Leaves before the hand-off is read or a failure recorded, so Update.tmp stays for the next
    // start. A cancel during the wait also ends here, as Failed.
    if (const auto why = takeInstanceLock(instanceLock, settings.lockWait, cancel)) {
        outcome.status = UpdateOutcome::Status::Failed;
        outcome.message = errorMessage(*why);
        return outcome;
    }

    QByteArray handOffBytes;
    auto record = [&](const char16_t* name, const QByteArray& bytes) {
        writeFileChecked(path(name), bytes, nullptr);
    };
    // The hand-off bytes come last because they can hold a line break themselves; the first two
    // breaks still mark off the reason and the date.
    auto recordFailure = [&](FailureKind kind) {
        const QByteArray name = kind == FailureKind::Refused   ? "refused"
                                : kind == FailureKind::Network ? "network"
                                                               : "other";
        record(kFailedFile, name + '\n' +
                                QDate::currentDate().toString(u"yyyy-MM-dd"_s).toLatin1() + '\n' +
                                handOffBytes);
    };
    // Also drops an earlier failure, so that a version now installed is not left marked as failed.
    auto recordSuccess = [&] {
        record(kInstalledFile, handOffBytes);
        QFile::remove(path(kFailedFile));
    };

    // An update stopped half-way is finished when every new file was in place, undone otherwise.
    if (const std::optional<SwapJournal> unfinished = FileSwap::unfinished(settings.folder)) {
        FileSwap swap(settings.folder, staging, {staging}, settings.swapStep);
        // The journal gives back the bytes passed to install, so the version and the record are
        // right even though that run had already removed Update.tmp.
        handOffBytes = unfinished->version;
        outcome.version = fromWindows1252(handOffBytes);
        if (unfinished->placed) {
            QString error;
            // A false result changes only recordsKept: the new files are already in place, so the
            // status stays Installed.
            outcome.recordsKept = swap.complete(*unfinished, &error);
            outcome.status = UpdateOutcome::Status::Installed;
            recordSuccess();
        } else {
            swap.rollBack(*unfinished);
            outcome.status = UpdateOutcome::Status::RolledBack;
            outcome.message = u"La mise à jour a été interrompue avant la fin : la version "
                              "installée de Symptora a été rétablie et vos fiches sont "
                              "conservées."_s;
            recordFailure(FailureKind::Other);
        }
        return outcome;
    }

    // 1. The hand-off file is the permission to run; it is used once.
    QFile handOff(path(kHandOffFile));
    if (!handOff.open(QIODevice::ReadOnly)) {
        outcome.status = UpdateOutcome::Status::Failed;
        outcome.message = errorMessage(u"impossible de lire le fichier Update.tmp"_s);
        return outcome;
    }
    // Read before the file goes: the version shown, the journal and the record files all use these
    // bytes. Removing it ahead of the download means a run that dies later does not find the same
    // permission again.
    handOffBytes = handOff.readAll();
    handOff.close();
    handOff.remove();
    outcome.version = fromWindows1252(handOffBytes);

    QDir stagingDir(staging);
    // With no journal, a staging folder left by an interrupted run holds only downloads.
    stagingDir.removeRecursively();
    // Common end for failures once the hand-off is consumed. It returns a copy of outcome, so that
    // a caller can leave with it in one statement.
    auto fail = [&](FailureKind kind, const QString& message) {
        stagingDir.removeRecursively();
        recordFailure(kind);
        outcome.status = UpdateOutcome::Status::Failed;
        outcome.message = message;
        return outcome;
    };
    // Sets no message, unlike fail: the window restarts the program after a cancel without showing
    // a box.
    auto cancelled = [&] {
        stagingDir.removeRecursively();
        // Not offered again before tomorrow: the physician just said no.
        recordFailure(FailureKind::Other);
        outcome.status = UpdateOutcome::Status::Cancelled;
        return outcome;
    };
    // Sorts a failure by what it means for the next attempt: a disk error is Other, a slow or
    // failing server is Network. The text in what carries its own French article, as in "du paquet
    // de mise à jour", because it lands in the middle of a sentence.
    auto downloadFailed = [&](const DownloadFailure& failure, const QString& what) {
        switch (failure.kind) {
        case DownloadFailure::Kind::Cancelled:
            return cancelled();
        case DownloadFailure::Kind::Disk:
            return fail(FailureKind::Other, errorMessage(u"le téléchargement "_s + what +
                                                         u" a échoué : "_s + failure.description));
        case DownloadFailure::Kind::TooSlow:
            return fail(FailureKind::Network,
                        u"La mise à jour a été interrompue : le serveur ne répond pas assez "
                        "vite."_s);
        default:
            return fail(FailureKind::Network,
                        errorMessage(u"le téléchargement "_s + what + u" a échoué : "_s +
                                     failure.description));
        }
    };

    // Parsed before any download, since a package fetched without a usable key could not be
    // verified.
    const std::optional<QByteArray> publicKey = parsePublicKey(settings.publicKeyHex);
    if (!publicKey) {
        return fail(FailureKind::Refused,
                    errorMessage(u"aucune clé de vérification n'est installée, le paquet de "
                                 "mise à jour ne peut pas être authentifié"_s));
    }
    // Creates the staging folder and its subfolder in one call. The package is stored beside
    // "new", not inside it, which keeps it apart from the files to install.
    if (!stagingDir.mkpath(u"new"_s)) {
        return fail(FailureKind::Other,
                    errorMessage(u"impossible de créer le dossier "_s + staging));
    }

    // 2. The package, streamed into the staging folder, and its signature.
    const QString package = stagingDir.filePath(QString::fromUtf16(kPackageFile));
    if (const auto failure =
            downloadToFile(packageUrl(settings.host), package, settings.downloads, cancel)) {
        return downloadFailed(*failure, u"du paquet de mise à jour"_s);
    }
    // A copy, so that only the size limit differs from the package's download.
    DownloadLimits signatureLimits = settings.downloads;
    signatureLimits.maxBytes = kSignatureMaxBytes;
    DownloadFailure failure;
    const std::optional<QByteArray> signature =
        download(signatureUrl(settings.host), signatureLimits, cancel, &failure);
    if (!signature) {
        return downloadFailed(failure, u"de la signature du paquet de mise à jour"_s);
    }

    // 3. Authentic before anything is even opened as an archive.
    if (!verifyPackageFile(package, *signature, *publicKey)) {
        return fail(FailureKind::Refused,
                    errorMessage(u"le paquet de mise à jour n'est pas authentique (signature "
                                 "invalide)"_s));
    }

    // 4. Every entry checked and extracted aside.
    const QString newFiles = stagingDir.filePath(u"new"_s);
    // The look and the learning belong to the physician.
    const QStringList userFiles{u"Apparence.app"_s, u"Apprentissage.syx"_s};
    QString error;
    const std::optional<QStringList> files =
        extractPackageFile(package, newFiles, userFiles, settings.archive, &error);
    // A package that passed the signature check can still be refused here for its contents.
    if (!files) {
        return fail(FailureKind::Refused, errorMessage(error));
    }
    // The extracted files are enough from here on, so the package's disk space is given back
    // before the swap.
    QFile::remove(package);
    // Last look at the flag: neither install nor complete receives it, so a later request cannot
    // stop the swap between two files.
    if (cancel.load()) {
        return cancelled();
    }

    // 5. Put in place under the journal, then the records carried into the new base.
    FileSwap swap(settings.folder, newFiles, {staging}, settings.swapStep);
    if (!swap.install(handOffBytes, *files, &error)) {
        return fail(FailureKind::Other, errorMessage(error));
    }
    // As with a resumed swap, records that could not be carried over show in recordsKept and not
    // as a failed update.
    outcome.recordsKept = swap.complete(swap.journal(), &error);
    recordSuccess();
    outcome.status = UpdateOutcome::Status::Installed;
    return outcome;
}

} // namespace symptora::updater
