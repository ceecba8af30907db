/*
 * Unpacks a zip package, held in memory or in a file, into a staging folder in two passes. The
 * first pass walks the archive's directory, turns names into normalised relative paths and gives
 * up at the first entry it cannot accept. The second inflates the accepted list and holds each
 * file to the size it declared. The two public extract functions differ only in how they open the
 * archive; both pass a possibly null guard to extractArchive, which reports null as an invalid
 * zip. The archive stays open through both passes because entries are reopened by index.
 */
#include "updater/package_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace symptora::updater {

namespace {

// The file-type bits of a Unix mode, spelled out: not every platform's headers define them.
constexpr quint32 kTypeMask = 0170000;
constexpr quint32 kRegular = 0100000;
constexpr quint32 kDirectory = 0040000;

// Read-only use has nothing to save, so the archive is discarded rather than closed with
// zip_close.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveGuard = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using FileGuard = std::unique_ptr<zip_file_t, FileCloser>;

// What the checking pass learned about one entry, so that extraction never interprets the raw name
// or attributes again.
struct Entry {
    zip_uint64_t index = 0;
    QString path;
    bool directory = false;
    bool executable = false;
    // Declared uncompressed size, which extraction must match to the byte.
    zip_uint64_t size = 0;
};

// The source borrows bytes without copying them (the 0 argument), so bytes must outlive the
// returned guard.
ArchiveGuard openArchive(const QByteArray& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(
        bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    if (source == nullptr) {
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        // The archive takes over the source only when the open succeeds; after a failure it still
        // belongs to this function.
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return ArchiveGuard(archive);
}

ArchiveGuard openArchiveFile(const QString& path) {
    zip_error_t error;
    zip_error_init(&error);
    const QByteArray name = QFile::encodeName(path);
    // Start 0 and length -1 mean the whole file.
    zip_source_t* source = zip_source_file_create(name.constData(), 0, -1, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return ArchiveGuard(archive);
}

std::optional<QStringList> extractArchive(const ArchiveGuard& archive, const QString& stagingFolder,
                                          const QStringList& skipped, const ArchiveLimits& limits,
                                          QString* error);

} // namespace

// Normalises as it checks: "bin\.\a.txt" becomes "bin/a.txt". Any ".." is refused, even in
// "a/../b", which would stay inside.
std::optional<QString> safeEntryPath(const QString& entryName) {
    QString name = entryName;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/')) {
        return std::nullopt;
    }
    QStringList kept;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".."_s) {
            return std::nullopt;
        }
        // "C:", and any other colon: a drive or an alternate stream on Windows.
        if (part.contains(u':')) {
            return std::nullopt;
        }
        for (const QChar c : part) {
            if (c.unicode() < 0x20) {
                return std::nullopt;
            }
        }
        if (part != u"."_s) {
            kept.append(part);
        }
    }
    // Names such as "./" leave no component and so name nothing to extract.
    if (kept.isEmpty()) {
        return std::nullopt;
    }
    return kept.join(u'/');
}

std::optional<QStringList> extractPackage(const QByteArray& bytes, const QString& stagingFolder,
                                          const QStringList& skipped, const ArchiveLimits& limits,
                                          QString* error) {
    return extractArchive(openArchive(bytes), stagingFolder, skipped, limits, error);
}

std::optional<QStringList> extractPackageFile(const QString& packagePath,
                                              const QString& stagingFolder,
                                              const QStringList& skipped,
                                              const ArchiveLimits& limits, QString* error) {
    return extractArchive(openArchiveFile(packagePath), stagingFolder, skipped, limits, error);
}

namespace {

std::optional<QStringList> extractArchive(const ArchiveGuard& archive, const QString& stagingFolder,
                                          const QStringList& skipped, const ArchiveLimits& limits,
                                          QString* error) {
    // error must point to a string: it is written on failure and left untouched on success.
    auto fail = [error](const QString& why) -> std::optional<QStringList> {
        *error = why;
        return std::nullopt;
    };
    if (!archive) {
        return fail(u"le paquet de mise à jour n'est pas une archive zip valide"_s);
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // The limit itself is accepted: with the default of 20000, entry 20001 is the first too many.
    if (count < 0 || count > limits.maxEntries) {
        return fail(u"le paquet de mise à jour contient trop de fichiers"_s);
    }

    // Every entry is checked before anything is written.
    std::vector<Entry> entries;
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), i, 0, &stat) < 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
            (stat.valid & ZIP_STAT_SIZE) == 0) {
            return fail(u"le paquet de mise à jour est illisible"_s);
        }
        const QString raw = QString::fromUtf8(stat.name);
        const std::optional<QString> path = safeEntryPath(raw);
        if (!path) {
            return fail(u"le paquet de mise à jour contient un chemin interdit : "_s + raw);
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive.get(), i, 0, &system, &attributes) < 0) {
            return fail(u"le paquet de mise à jour est illisible"_s);
        }
        // Taken from the raw name, because safeEntryPath drops the trailing separator that marks a
        // folder.
        const bool directory = raw.endsWith(u'/') || raw.endsWith(u'\\');
        bool executable = false;
        // The Unix mode sits in the upper 16 bits, and only when the entry says it was made on
        // Unix; other entries are never marked executable. Mode 0100755 masks to 0100000, a
        // regular file, while a symbolic link's 0120777 masks to 0120000 and is refused. Type 0
        // means none was recorded and is accepted.
        if (system == ZIP_OPSYS_UNIX) {
            executable = ((attributes >> 16) & 0100) != 0;
            const quint32 type = (attributes >> 16) & kTypeMask;
            if (type != 0 && type != kRegular && type != kDirectory) {
                return fail(
                    u"le paquet de mise à jour contient un lien ou un fichier spécial : "_s + raw);
            }
        }
        // The single size is compared first, while still unsigned, so the cast cannot turn
        // negative and the sum cannot overflow: with the default limit it stays within 4 GiB.
        // Folders and skipped files count too.
        if (stat.size > static_cast<zip_uint64_t>(limits.maxTotalBytes) ||
            (total += static_cast<qint64>(stat.size)) > limits.maxTotalBytes) {
            return fail(u"le paquet de mise à jour dépasse la taille autorisée"_s);
        }
        // Compared in lower case because "Data/a.txt" and "data/A.TXT" are one file on a
        // case-insensitive disk, where the second would overwrite the first.
        if (seen.contains(path->toLower())) {
            return fail(u"le paquet de mise à jour contient deux fois le fichier "_s + *path);
        }
        seen.insert(path->toLower());
        entries.push_back({i, *path, directory, executable, stat.size});
    }

    const QDir staging(stagingFolder);
    QStringList extracted;
    QByteArray chunk(65536, '\0');
    for (const Entry& entry : entries) {
        const QString target = staging.filePath(entry.path);
        if (entry.directory) {
            if (!staging.mkpath(entry.path)) {
                return fail(u"impossible de créer le dossier "_s + entry.path);
            }
            continue;
        }
        // Matches the normalised path, so names in skipped need '/' separators. A skipped entry
        // has still passed the checks above.
        if (skipped.contains(entry.path, Qt::CaseInsensitive)) {
            continue;
        }
        // Archives need not list their folders, so the parent is created here. For a file at the
        // top level path() gives ".", the staging folder itself.
        if (!staging.mkpath(QFileInfo(entry.path).path())) {
            return fail(u"impossible de créer le dossier de "_s + entry.path);
        }
        const FileGuard source(zip_fopen_index(archive.get(), entry.index, 0));
        QFile out(target);
        if (!source || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return fail(u"impossible d'extraire le fichier "_s + entry.path);
        }
        zip_uint64_t written = 0;
        zip_int64_t read = 0;
        while ((read = zip_fread(source.get(), chunk.data(), chunk.size())) > 0) {
            written += static_cast<zip_uint64_t>(read);
            // The declared size was checked against the bound; the data may not exceed it.
            if (written > entry.size || out.write(chunk.constData(), read) != read) {
                return fail(u"impossible d'extraire le fichier "_s + entry.path);
            }
        }
        // A read error includes a checksum that does not match.
        if (read < 0 || written != entry.size || !out.flush()) {
            return fail(u"le fichier "_s + entry.path +
                        u" du paquet de mise à jour est endommagé"_s);
        }
        out.close();
        // Execute bits are added to the permissions the new file already has; the rest of the
        // archived mode is not applied.
        if (entry.executable) {
            out.setPermissions(out.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                               QFileDevice::ExeOther);
        }
        // Only files actually written are listed, so folders and skipped entries are absent from
        // the result.
        extracted.append(entry.path);
    }
    return extracted;
}

} // namespace

} // namespace symptora::updater
