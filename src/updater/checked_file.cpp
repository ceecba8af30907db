#include "updater/checked_file.h"

#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace symptora::updater {

bool writeFileChecked(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // Unbuffered, a write that meets a full disk fails there and then; commit() would not say.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        file.write(bytes) == bytes.size() && file.commit()) {
        return true;
    }
    if (error != nullptr) {
        *error = u"impossible d'écrire le fichier "_s + QFileInfo(path).fileName() +
                 u" (disque plein ou dossier protégé en écriture)"_s;
    }
    return false;
}

} // namespace symptora::updater
