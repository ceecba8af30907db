/*
 * Asks Qt for the documents folder and creates folders below it; an empty folder is refused,
 * because QDir would take it as the current directory.
 */
#include "core/working_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace symptora {

QString GetFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool Symptora_directory(const QString& documents, const QString& dirName) {
    if (documents.isEmpty()) {
        return false;
    }
    return QDir(documents).mkpath(dirName);
}

} // namespace symptora
