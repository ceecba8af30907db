/*
 * Builds an update package from a release folder. releaseFiles reads the folder into a sorted list
 * of names, contents and modes, and writePackage turns such a list into a zip archive in memory.
 * Sorted names, two possible modes and one time stamp keep details of the packing machine out of
 * the bytes. libzip does the real work only in zip_close, so the input list must stay unchanged
 * until then and the result is read back afterwards.
 */
#include "updater/package_writer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace symptora::updater {

namespace {

// 1 January 2000, noon UTC: any fixed moment makes the archive reproducible.
constexpr time_t kFixedTime = 946728000;

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceGuard = std::unique_ptr<zip_source_t, SourceFree>;

// Copies the text, because libzip's string belongs to the archive and is gone once that is
// discarded.
QString zipMessage(zip_t* archive) {
    return QString::fromUtf8(zip_strerror(archive));
}

// Reads the source from its start to its end. It must be opened first, and is closed again even
// after a read error.
std::optional<QByteArray> readSource(zip_source_t* source) {
    if (zip_source_open(source) < 0) {
        return std::nullopt;
    }
    QByteArray bytes;
    char chunk[65536];
    zip_int64_t read = 0;
    while ((read = zip_source_read(source, chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, static_cast<qsizetype>(read));
    }
    zip_source_close(source);
    if (read < 0) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<QByteArray> writePackage(const QList<PackageFile>& files, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<QByteArray> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    zip_error_t zipError;
    zip_error_init(&zipError);
    // Starts as an empty buffer that libzip grows. The guard keeps one reference and the archive
    // another, so discarding the archive on a failure leaves the guard's own valid.
    SourceGuard buffer(zip_source_buffer_create(nullptr, 0, 0, &zipError));
    if (!buffer) {
        return fail(u"cannot create the archive in memory"_s);
    }
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &zipError);
    if (archive == nullptr) {
        return fail(QString::fromUtf8(zip_error_strerror(&zipError)));
    }
    // The buffer must outlive zip_close, which writes into it.
    zip_source_keep(buffer.get());
    for (const PackageFile& file : files) {
        // libzip reads the data at zip_close: it must stay alive until then (files does).
        zip_source_t* data = zip_source_buffer(archive, file.data.constData(),
                                               static_cast<zip_uint64_t>(file.data.size()), 0);
        if (data == nullptr) {
            const QString why = zipMessage(archive);
            zip_discard(archive);
            return fail(why);
        }
        // Once added, the data source belongs to the archive; only a refused add leaves it to be
        // freed here.
        const zip_int64_t index =
            zip_file_add(archive, file.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            const QString why = zipMessage(archive);
            zip_discard(archive);
            return fail(why);
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        // Without a set time, libzip would stamp the entry with the current one. The mode goes
        // into the upper 16 bits, where extractArchive looks for it: 0100644 is 0x81A4 and is
        // stored as 0x81A40000.
        if (zip_file_set_mtime(archive, entry, kFixedTime, 0) < 0 ||
            zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX,
                                             file.unixMode << 16) < 0 ||
            zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9) < 0) {
            const QString why = zipMessage(archive);
            zip_discard(archive);
            return fail(why);
        }
    }
    // zip_close frees the archive only when it succeeds, so after a failure it must still be
    // discarded.
    if (zip_close(archive) < 0) {
        const QString why = zipMessage(archive);
        zip_discard(archive);
        return fail(why);
    }
    // Possible only now: before zip_close the buffer does not hold the finished archive.
    auto bytes = readSource(buffer.get());
    if (!bytes) {
        return fail(u"cannot read the archive back"_s);
    }
    return bytes;
}

std::optional<QList<PackageFile>> releaseFiles(const QString& folder, QString* error) {
    // Absolute, so that the walk's paths and the root's agree however the folder was named.
    const QDir root(QFileInfo(folder).absoluteFilePath());
    if (!root.exists()) {
        if (error != nullptr) {
            *error = u"no such folder: "_s + folder;
        }
        return std::nullopt;
    }
    // Names are gathered before any content is read, because the iterator promises no order.
    QStringList names;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // extractArchive refuses entries that are links, so a release containing one is stopped
        // here already.
        if (info.isSymLink()) {
            if (error != nullptr) {
                *error = u"symbolic links are not packed: "_s + info.filePath();
            }
            return std::nullopt;
        }
        names.append(root.relativeFilePath(info.filePath()));
    }
    // Byte order of the UTF-8 names, independent of any locale.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    QList<PackageFile> files;
    for (const QString& name : names) {
        QFile file(root.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            if (error != nullptr) {
                *error = u"cannot read "_s + file.fileName() + u": "_s + file.errorString();
            }
            return std::nullopt;
        }
        // Only the owner's execute bit counts, so a file with mode 0700 or 0755 is packed as
        // 0100755 and one with 0600 or 0664 as 0100644.
        const bool executable = (file.permissions() & QFileDevice::ExeOwner) != 0;
        files.append({name, file.readAll(), executable ? 0100755u : 0100644u});
    }
    return files;
}

} // namespace symptora::updater
