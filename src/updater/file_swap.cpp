#include "updater/file_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace symptora::updater {

FileSwap::FileSwap(QString folder, QString stagingFolder, QString previousFolder)
    : folder_(std::move(folder)), staging_(std::move(stagingFolder)),
      previous_(std::move(previousFolder)) {}

bool FileSwap::install(const QStringList& files, QString* error) {
    const QDir folder(folder_);
    const QDir staging(staging_);
    const QDir previous(previous_);
    auto fail = [&](const QString& why) {
        *error = why;
        undo();
        return false;
    };
    for (const QString& path : files) {
        const QString target = folder.filePath(path);
        // The folders a new file needs, outermost first, to be removed again on failure.
        QStringList missing;
        for (QString parent = QFileInfo(path).path(); parent != u"."_s && !folder.exists(parent);
             parent = QFileInfo(parent).path()) {
            missing.prepend(parent);
        }
        for (const QString& parent : missing) {
            if (!folder.mkdir(parent)) {
                return fail(u"impossible de créer le dossier "_s + parent);
            }
            createdFolders_.append(parent);
        }
        const QFileInfo existing(target);
        Move move{path, existing.exists() || existing.isSymLink(), false};
        if (existing.isDir() && !existing.isSymLink()) {
            return fail(u"un dossier porte déjà le nom du fichier "_s + path);
        }
        if (move.hadPrevious) {
            if (!previous.mkpath(QFileInfo(path).path()) ||
                !QFile::rename(target, previous.filePath(path))) {
                return fail(u"impossible de remplacer le fichier "_s + path);
            }
        }
        moves_.push_back(move);
        if (!QFile::rename(staging.filePath(path), target)) {
            return fail(u"impossible de remplacer le fichier "_s + path);
        }
        moves_.back().placed = true;
    }
    return true;
}

QString FileSwap::replaced(const QString& path) const {
    for (const Move& move : moves_) {
        if (move.path == path && move.hadPrevious) {
            return QDir(previous_).filePath(path);
        }
    }
    return {};
}

void FileSwap::undo() {
    const QDir folder(folder_);
    for (auto it = moves_.rbegin(); it != moves_.rend(); ++it) {
        const QString target = folder.filePath(it->path);
        if (it->placed) {
            QFile::remove(target);
        }
        if (it->hadPrevious) {
            QFile::rename(QDir(previous_).filePath(it->path), target);
        }
    }
    moves_.clear();
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) {
        folder.rmdir(*it);
    }
    createdFolders_.clear();
}

} // namespace symptora::updater
