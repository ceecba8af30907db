/*
 * Saves a file by writing a uniquely named temporary beside it, syncing it and renaming it over
 * the target. The internal replace() does the work and returns a system error number; the two
 * public save functions turn that number into French text, one as a bare reason, the other as a
 * full message. Small owner classes close the descriptor and delete the temporary on every early
 * return. The temporary's name follows a fixed pattern, which the clean-up functions parse to find
 * what an interrupted save left behind.
 */
#include "core/whole_file.h"

#include "core/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

constexpr char16_t kTemporaryPrefix[] = u".~symptora~";
constexpr char16_t kTemporarySuffix[] = u".tmp";
// Used both to build a name and to recognise one: after a change, temporaries left with the former
// length are no longer recognised.
constexpr qsizetype kTemporaryTagLength = 6;

// Plain ASCII ranges, matching the alphabet in temporaryName(); QChar's own letter test would also
// accept accented letters.
bool isTagCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QString temporaryName(const QString& savedName) {
    static constexpr char kTagCharacters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (qsizetype i = 0; i < kTemporaryTagLength; ++i) {
        // The array size counts the closing null character, hence the minus one: 62 characters,
        // indexes 0 to 61.
        tag += QChar::fromLatin1(
            kTagCharacters[QRandomGenerator::global()->bounded(int(sizeof(kTagCharacters) - 1))]);
    }
    return QString::fromUtf16(kTemporaryPrefix) + savedName + u'~' + tag +
           QString::fromUtf16(kTemporarySuffix);
}

// A file descriptor closed by its owner; close() reports what the system said on closing,
// where a network disk may tell of a write that failed.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool close() {
        const int fd = fd_;
        // Given up before closing, even if closing fails: the system may reuse the number, and the
        // destructor must not close someone else's file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The temporary file is removed unless it became the saved file.
class TemporaryFile {
public:
    explicit TemporaryFile(QByteArray path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.isEmpty()) {
            ::unlink(path_.constData());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const QByteArray& path() const { return path_; }
    // An empty path tells the destructor that there is nothing left to delete.
    void renamed() { path_.clear(); }

private:
    QByteArray path_;
};

// Returns a clause without capital or full stop, since writeWholeFile() sets it after a colon and
// ends the sentence itself. An exhausted quota is told as a full disk.
QString reasonFor(int systemError, const QString& folder) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return u"le disque est plein"_s;
    case EACCES:
    case EPERM:
    case EROFS:
        return u"le dossier \"%1\" est protégé en écriture"_s.arg(QDir::toNativeSeparators(folder));
    case EISDIR:
        return u"un dossier porte ce nom"_s;
    case ENOENT:
    case ENOTDIR:
        return u"le dossier \"%1\" n'existe pas"_s.arg(QDir::toNativeSeparators(folder));
    case ENAMETOOLONG:
        return u"le nom du fichier est trop long"_s;
    default:
        return u"le système a refusé l'écriture (erreur %1)"_s.arg(systemError);
    }
}

// Groups the error numbers as reasonFor() does, except that a missing folder and an overlong name
// get the general advice. A number added to one switch needs a look at the other.
QString remedyFor(int systemError) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return u"Libérez de la place sur le disque, puis recommencez."_s;
    case EACCES:
    case EPERM:
    case EROFS:
        return u"Demandez à l'administrateur du poste d'autoriser l'écriture dans ce dossier."_s;
    case EISDIR:
        return u"Renommez ou déplacez ce dossier, puis recommencez."_s;
    default:
        return u"Vérifiez le disque ou le partage réseau, puis recommencez."_s;
    }
}

// Every byte handed to the system, through interruptions and partial writes.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            // A signal arrived before anything was written, so the same bytes are offered again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A partial write moves on by what was taken: of 10 bytes with 4 written, the next call
        // offers the remaining 6.
        data += written;
        left -= written;
    }
    return true;
}

// The system's error number of the call that just failed.
int lastError() {
    // Never 0, because replace() returns this value and its callers read 0 as success.
    return errno != 0 ? errno : EIO;
}

// 0 on success, else the system's error number; the file at path is untouched unless 0.
int replace(const QString& givenPath, const QByteArray& bytes) {
    // A link stays a link: the file it points to is the one replaced.
    const QFileInfo given(givenPath);
    // Resolved first, so that the temporary lands in the folder of the real file and not in that
    // of the link.
    const QString path = given.isSymLink() ? given.symLinkTarget() : givenPath;
    const QFileInfo target(path);
    if (target.isDir()) {
        return EISDIR;
    }
    const QString folder = target.absolutePath();
    // The file is written unbuffered and synced before the rename: a write refused by a full
    // disk is seen here, not lost in a buffer flushed after the old file is gone.
    int fd = -1;
    QByteArray temporaryPath;
    // Only a name already taken leads to another try with a new tag; any other error ends the save
    // at once. After 100 taken names the result is EEXIST.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporaryPath = QFile::encodeName(folder + u'/' + temporaryName(target.fileName()));
        // O_EXCL makes the creation fail if the name exists, so no other file is ever opened and
        // overwritten here. The mode 0666 is reduced by the process's umask.
        fd = ::open(temporaryPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return lastError();
        }
    }
    if (fd < 0) {
        return EEXIST;
    }
    // From here on both owners clean up on each return. The error number is read before their
    // destructors run, so their own system calls cannot alter it.
    Descriptor file(fd);
    TemporaryFile temporary(temporaryPath);
    // A replaced file keeps who may read it.
    struct stat old {};
    // Fails when there is no old file, and the new one then keeps its default mode. The mask drops
    // the file type: 0100640 becomes 0640.
    if (::stat(QFile::encodeName(path).constData(), &old) == 0) {
        ::fchmod(file.get(), old.st_mode & 07777);
    }
    // The order matters: all bytes are written, then synced, then the descriptor is closed, and
    // only a success of all three leads to the rename. The first failure stops the chain, leaving
    // its error number to be read.
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.close()) {
        return lastError();
    }
    // Both names are in one folder, so the system can swap the file in a single step; a reader
    // sees the old content or the new.
    if (::rename(temporary.path().constData(), QFile::encodeName(path).constData()) != 0) {
        return lastError();
    }
    temporary.renamed();
    // The rename itself reaches the disk; a folder that cannot be synced changes nothing.
    Descriptor folderDescriptor(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The save already counts as done, so failing to open or sync the folder is not reported.
    if (folderDescriptor.get() >= 0) {
        ::fsync(folderDescriptor.get());
    }
    return 0;
}

} // namespace

std::optional<QString> replaceWholeFile(const QString& path, const QByteArray& bytes) {
    const int systemError = replace(path, bytes);
    if (systemError == 0) {
        return std::nullopt;
    }
    return reasonFor(systemError, QFileInfo(path).absolutePath());
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    // Asked before the attempt, so that the message promises kept content only where a file was
    // there. A folder or a free name gives false.
    const bool existed = QFileInfo(path).isFile();
    const int systemError = replace(path, bytes);
    if (systemError == 0) {
        return true;
    }
    if (error != nullptr) {
        QStringList lines{u"Impossible d'enregistrer le fichier \"%1\" : %2."_s.arg(
            QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
            reasonFor(systemError, QFileInfo(path).absolutePath()))};
        if (existed) {
            lines << u"Le fichier garde son contenu précédent."_s;
        }
        lines << remedyFor(systemError);
        *error = lines.join(QString::fromUtf16(kMessageLineBreak));
    }
    return false;
}

QString cannotReadMessage(const QString& path) {
    // The tests run from the most specific cause to the general sentence. The folder comes first
    // because it also exists and may be readable.
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    if (file.isDir()) {
        return u"Impossible de lire le fichier \"%1\" : c'est un dossier."_s.arg(shown);
    }
    if (!file.exists()) {
        return u"Le fichier \"%1\" est introuvable."_s.arg(shown);
    }
    if (!file.isReadable()) {
        return u"Impossible de lire le fichier \"%1\" : l'accès en lecture est refusé."_s.arg(
            shown);
    }
    return u"Impossible de lire le fichier \"%1\"."_s.arg(shown);
}

bool isInterruptedSave(const QString& fileName, QString* savedName) {
    const QString prefix = QString::fromUtf16(kTemporaryPrefix);
    const QString suffix = QString::fromUtf16(kTemporarySuffix);
    // The prefix, at least one character of the saved name, '~', the tag, the suffix.
    const qsizetype ending = 1 + kTemporaryTagLength + suffix.size();
    // The shortest match has 11 + 1 + 11 = 23 characters. The length test also keeps prefix and
    // ending from overlapping and makes the last() below valid.
    if (fileName.size() < prefix.size() + 1 + ending || !fileName.startsWith(prefix) ||
        !fileName.endsWith(suffix)) {
        return false;
    }
    // Counted from the end, so a saved name may itself contain '~'. In
    // ".~symptora~Apparence.app~hRXCdd.tmp" the tail is "~hRXCdd.tmp", and the 13 characters
    // between prefix and tail are the saved name.
    const QStringView tail = QStringView(fileName).last(ending);
    if (tail.front() != u'~' ||
        !std::all_of(tail.begin() + 1, tail.begin() + 1 + kTemporaryTagLength, isTagCharacter)) {
        return false;
    }
    if (savedName != nullptr) {
        *savedName = fileName.mid(prefix.size(), fileName.size() - prefix.size() - ending);
    }
    return true;
}

QStringList removeInterruptedSaves(const QString& folder,
                                   const std::function<bool(const QString&)>& isSaved) {
    QStringList removed;
    QDir dir(folder);
    // Hidden is needed because the temporaries' names begin with a dot. The list is complete
    // before the loop, so removing files does not disturb it.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QString saved;
        // The order protects other files: isSaved is asked only about names of the right pattern,
        // and removal follows its consent. A file that cannot be removed is left out of the
        // result.
        if (isInterruptedSave(name, &saved) && isSaved(saved) && dir.remove(name)) {
            removed.append(name);
        }
    }
    return removed;
}

} // namespace symptora
