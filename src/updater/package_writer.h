// Writes an update package: a zip archive whose bytes depend only on the files put in it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace symptora::updater {

struct PackageFile {
    QString name;    // path inside the archive, '/' separated
    QByteArray data; // content (the link's target for a symbolic link)
    quint32 unixMode = 0100644;
};

// The archive of files in the order given, every entry with the same fixed time stamp and
// deflated. Returns nothing with error set when libzip refuses.
std::optional<QByteArray> writePackage(const QList<PackageFile>& files, QString* error = nullptr);

// Every regular file under folder, named relative to it, in byte order of their names (so that
// packing the same release twice gives the same bytes). Returns nothing when a file cannot be
// read or a symbolic link is met.
std::optional<QList<PackageFile>> releaseFiles(const QString& folder, QString* error = nullptr);

} // namespace symptora::updater
