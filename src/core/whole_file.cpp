#include "core/whole_file.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace symptora {

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    // QSaveFile syncs the temporary file before the rename and removes it when it fails.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        return true;
    }
    if (error != nullptr) {
        *error = u"Impossible d'enregistrer le fichier \"%1\" : %2"_s.arg(
            QDir::toNativeSeparators(path), file.errorString());
    }
    return false;
}

} // namespace symptora
