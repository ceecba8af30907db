#include "updater/update_job.h"

#include "updater/file_swap.h"
#include "updater/package_signature.h"
#include "updater/records_carry.h"
#include "updater/windows1252_text.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace symptora::updater {

namespace {

QString baseOf(const QString& host) {
    QString base = host;
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    return base;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

QUrl packageUrl(const QString& host) {
    return QUrl(baseOf(host) + u"/Files/Other/Update.syx"_s);
}

QUrl signatureUrl(const QString& host) {
    return QUrl(baseOf(host) + u"/Files/Other/Update.syx.sig"_s);
}

UpdateOutcome runUpdate(const UpdateSettings& settings) {
    const QDir folder(settings.folder);
    auto path = [&folder](const char16_t* name) {
        return folder.filePath(QString::fromUtf16(name));
    };
    UpdateOutcome outcome;

    // 1. The hand-off file is the permission to run; it is used once.
    QFile handOff(path(kHandOffFile));
    if (!handOff.exists()) {
        return outcome;
    }
    if (!handOff.open(QIODevice::ReadOnly)) {
        outcome.status = UpdateOutcome::Status::Failed;
        outcome.error =
            u"impossible de lire le fichier Update.tmp ("_s + handOff.errorString() + u')';
        return outcome;
    }
    const QByteArray handOffBytes = handOff.readAll();
    handOff.close();
    handOff.remove();
    outcome.version = fromWindows1252(handOffBytes);

    QDir staging(path(kStagingFolder));
    // A staging folder left by an interrupted run holds nothing anyone needs.
    staging.removeRecursively();
    auto fail = [&](const QString& why) {
        QFile::remove(path(kPackageFile));
        staging.removeRecursively();
        writeFile(path(kFailedFile), handOffBytes);
        outcome.status = UpdateOutcome::Status::Failed;
        outcome.error = why;
        return outcome;
    };

    // 2. The package, kept as Update.syx while it is processed, and its signature.
    const std::optional<QByteArray> publicKey = parsePublicKey(settings.publicKeyHex);
    if (!publicKey) {
        return fail(u"aucune clé de vérification n'est installée, le paquet de mise à jour ne "
                    "peut pas être authentifié"_s);
    }
    QString error;
    const std::optional<QByteArray> package =
        download(packageUrl(settings.host), settings.downloads, &error);
    if (!package) {
        return fail(error);
    }
    if (!writeFile(path(kPackageFile), *package)) {
        return fail(u"impossible d'enregistrer le fichier Update.syx"_s);
    }
    const std::optional<QByteArray> signature =
        download(signatureUrl(settings.host), settings.downloads, &error);
    if (!signature) {
        return fail(u"la signature du paquet de mise à jour est introuvable : "_s + error);
    }

    // 3. Authentic before anything is even opened as an archive.
    if (!verifyPackage(*package, *signature, *publicKey)) {
        return fail(u"le paquet de mise à jour n'est pas authentique (signature invalide)"_s);
    }

    // 4. Every entry checked and extracted aside, then put in place file by file.
    const QString newFiles = staging.filePath(u"new"_s);
    if (!staging.mkpath(u"new"_s)) {
        return fail(u"impossible de créer le dossier "_s + newFiles);
    }
    // The look and the learning belong to the physician.
    const QStringList userFiles{u"Apparence.app"_s, u"Apprentissage.syx"_s};
    const std::optional<QStringList> files =
        extractPackage(*package, newFiles, userFiles, settings.archive, &error);
    if (!files) {
        return fail(error);
    }
    // 5.
    QFile::remove(path(kPackageFile));
    FileSwap swap(settings.folder, newFiles, staging.filePath(u"previous"_s));
    if (!swap.install(*files, &error)) {
        return fail(error);
    }

    // The records saved in the replaced knowledge base go into the new one.
    bool keepStaging = false;
    const QString oldKb = swap.replaced(QString::fromUtf16(kKnowledgeBase));
    if (!oldKb.isEmpty()) {
        const QString backup = path(kKnowledgeBaseBackup);
        QFile::remove(backup);
        if (QFile::rename(oldKb, backup)) {
            outcome.recordsKept = carryRecords(backup, path(kKnowledgeBase), &error);
        } else {
            // The old file stays in the staging folder rather than being lost.
            outcome.recordsKept = false;
            keepStaging = true;
        }
    }
    if (!keepStaging) {
        staging.removeRecursively();
    }
    QFile::remove(path(kFailedFile));
    outcome.status = UpdateOutcome::Status::Installed;
    return outcome;
}

} // namespace symptora::updater
