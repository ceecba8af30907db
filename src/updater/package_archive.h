// Opens a downloaded package and extracts it into a staging folder, refusing the whole package
// when any entry could land outside the program folder or the sizes are not sane.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace symptora::updater {

struct ArchiveLimits {
    // Far above a release (program files and a knowledge base), far below a zip bomb.
    qint64 maxTotalBytes = qint64(2) * 1024 * 1024 * 1024;
    qint64 maxEntries = 20000;
};

// The entry's path relative to the program folder, '/' separated, when it stays inside it:
// nothing for an absolute path, a drive letter, a ".." component (with '\' read as a
// separator too) or an empty name.
std::optional<QString> safeEntryPath(const QString& entryName);

// Checks every entry of the zip archive in bytes (with libzip's consistency checks), then
// extracts the regular files into stagingFolder, except those named in skipped (compared
// ignoring case). Returns the extracted files' relative paths in archive order, or nothing with
// a French description in error; stagingFolder may then hold part of the files.
std::optional<QStringList> extractPackage(const QByteArray& bytes, const QString& stagingFolder,
                                          const QStringList& skipped, const ArchiveLimits& limits,
                                          QString* error);
// The same for the package saved at packagePath, read from the file as it is extracted.
std::optional<QStringList> extractPackageFile(const QString& packagePath,
                                              const QString& stagingFolder,
                                              const QStringList& skipped,
                                              const ArchiveLimits& limits, QString* error);

} // namespace symptora::updater
