/*
 * Swaps new files into a folder under a journal that is written before the first file moves.
 * install records what existed, then for each file sets the old one aside and renames the new one
 * over it; a failure there calls rollBack, and success marks the journal as placed. The caller
 * then runs complete, or at a later start reads unfinished and chooses complete when placed is set
 * and rollBack otherwise. Both end in clear, which deletes the journal last.
 */
#include "updater/file_swap.h"

#include "updater/checked_file.h"
#include "updater/records_carry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace symptora::updater {

namespace {

std::filesystem::path native(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Replaces target at once when it exists.
bool renameOver(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(native(from), native(to), error);
    return !error;
}

// A second name for the file when the file system allows it, a copy otherwise.
bool keep(const QString& from, const QString& to) {
    std::error_code error;
    // create_hard_link fails when the new name already exists, so an older one goes first; a
    // missing file is no error here.
    std::filesystem::remove(native(to), error);
    std::filesystem::create_hard_link(native(from), native(to), error);
    if (!error) {
        return true;
    }
    // A copy cut short must never pass for the kept file: it gets its name once complete.
    const QString part = to + u".part"_s;
    std::filesystem::remove(native(part), error);
    return std::filesystem::copy_file(native(from), native(part), error) && !error &&
           renameOver(part, to);
}

// The first line is the state, the second the version in Base64, so that its raw bytes cannot
// break the line format, then comes one line per file: "+Data.kbx" replaced a file, "-docs/a.txt"
// is new.
QByteArray journalBytes(const SwapJournal& journal) {
    QByteArray bytes = journal.placed ? "placed\n" : "swapping\n";
    bytes += journal.version.toBase64() + '\n';
    for (const auto& [path, existed] : journal.files) {
        bytes += (existed ? "+" : "-") + path.toUtf8() + '\n';
    }
    return bytes;
}

} // namespace

FileSwap::FileSwap(QString folder, QString incoming, QStringList cleared, SwapStep step)
    : folder_(std::move(folder)), incoming_(std::move(incoming)), cleared_(std::move(cleared)),
      step_(std::move(step)) {}

// The number grows with or without a callback and runs on across install, complete and rollBack of
// one object, so it identifies a point in the whole swap.
void FileSwap::step() {
    if (step_) {
        step_(steps_);
    }
    ++steps_;
}

QString FileSwap::keptPath(const QString& path) const {
    const QDir folder(folder_);
    if (path == QString::fromUtf16(kKnowledgeBase)) {
        return folder.filePath(QString::fromUtf16(kKnowledgeBaseBackup));
    }
    return folder.filePath(QString::fromUtf16(kPreviousFolder) + u'/' + path);
}

bool FileSwap::writeJournal(const SwapJournal& journal, QString* error) {
    step();
    return writeFileChecked(QDir(folder_).filePath(QString::fromUtf16(kJournalFile)),
                            journalBytes(journal), error);
}

std::optional<SwapJournal> FileSwap::unfinished(const QString& folder) {
    QFile file(QDir(folder).filePath(QString::fromUtf16(kJournalFile)));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    SwapJournal journal;
    // Written whole through a temporary: a journal is complete or absent.
    journal.placed = lines.value(0) == "placed";
    journal.version = QByteArray::fromBase64(lines.value(1));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // The text ends with a newline, so split leaves an empty last entry, which the size test
        // skips.
        if (line.size() > 1 && (line[0] == '+' || line[0] == '-')) {
            journal.files.emplace_back(QString::fromUtf8(line.mid(1)), line[0] == '+');
        }
    }
    return journal;
}

bool FileSwap::install(const QByteArray& version, const QStringList& files, QString* error) {
    const QDir folder(folder_);
    const QDir incoming(incoming_);
    SwapJournal journal;
    journal.version = version;
    for (const QString& path : files) {
        const QFileInfo existing(folder.filePath(path));
        if (existing.isDir() && !existing.isSymLink()) {
            *error = u"un dossier porte déjà le nom du fichier "_s + path;
            return false;
        }
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too;
        // otherwise rollBack would take it for a new file and delete it.
        journal.files.emplace_back(path, existing.exists() || existing.isSymLink());
    }
    // Left by an earlier update: the journal's kept places must be this update's alone.
    QDir(folder.filePath(QString::fromUtf16(kPreviousFolder))).removeRecursively();
    // rollBack reads a kept copy as proof that this update set the file aside, so a stale backup
    // would be put over the current base. An update without the base leaves the older backup
    // alone.
    if (files.contains(QString::fromUtf16(kKnowledgeBase))) {
        QFile::remove(folder.filePath(QString::fromUtf16(kKnowledgeBaseBackup)));
    }
    if (!writeJournal(journal, error)) {
        QFile::remove(folder.filePath(QString::fromUtf16(kJournalFile)));
        return false;
    }
    auto fail = [&](const QString& why) {
        *error = why;
        rollBack(journal);
        return false;
    };
    for (const auto& [path, existed] : journal.files) {
        const QString target = folder.filePath(path);
        if (!folder.mkpath(QFileInfo(path).path())) {
            return fail(u"impossible de créer le dossier de "_s + path);
        }
        if (existed) {
            const QString kept = keptPath(path);
            step();
            if (!QDir().mkpath(QFileInfo(kept).path()) || !keep(target, kept)) {
                return fail(u"impossible de mettre de côté le fichier "_s + path);
            }
        }
        step();
        if (!renameOver(incoming.filePath(path), target)) {
            return fail(u"impossible de remplacer le fichier "_s + path);
        }
    }
    journal.placed = true;
    if (!writeJournal(journal, error)) {
        // The failed write leaves the first journal on disk, still marked as swapping, so a stop
        // during the roll back is picked up as one to undo.
        journal.placed = false;
        return fail(*error);
    }
    journal_ = journal;
    return true;
}

bool FileSwap::complete(const SwapJournal& journal, QString* error) {
    const QDir folder(folder_);
    bool recordsKept = true;
    const QString kb = QString::fromUtf16(kKnowledgeBase);
    for (const auto& [path, existed] : journal.files) {
        if (path == kb && existed) {
            step();
            // Done again after a crash, it gives the same rows: the old ones replace the new.
            recordsKept = carryRecords(keptPath(path), folder.filePath(kb), error);
        }
    }
    // Runs even when the records were not carried. The backup of the base lies outside the kept
    // folder removed here, so it survives, and a repeat after a stop can still read it.
    clear();
    return recordsKept;
}

void FileSwap::rollBack(const SwapJournal& journal) {
    const QDir folder(folder_);
    for (auto it = journal.files.rbegin(); it != journal.files.rend(); ++it) {
        const auto& [path, existed] = *it;
        const QString target = folder.filePath(path);
        if (existed) {
            // Without its kept copy the file was not touched yet.
            const QString kept = keptPath(path);
            if (QFileInfo::exists(kept)) {
                step();
                renameOver(kept, target);
            }
        } else if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
            step();
            QFile::remove(target);
        }
        if (!existed) {
            // The folders made for it, when nothing else is in them.
            for (QString parent = QFileInfo(path).path(); parent != u"."_s;
                 parent = QFileInfo(parent).path()) {
                // For a new a/b/c.txt this tries a/b, then a, and ends at ".". rmdir refuses a
                // folder that still holds something, so the walk stops at the first one in use.
                if (!folder.rmdir(parent)) {
                    break;
                }
            }
        }
    }
    clear();
}

void FileSwap::clear() {
    const QDir folder(folder_);
    step();
    QDir(folder.filePath(QString::fromUtf16(kPreviousFolder))).removeRecursively();
    for (const QString& cleared : cleared_) {
        QDir(cleared).removeRecursively();
    }
    // Last: until it is gone, a start finishes what is left.
    step();
    QFile::remove(folder.filePath(QString::fromUtf16(kJournalFile)));
}

} // namespace symptora::updater
