#include "core/whole_file.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// QSaveFile's temporary: the name followed by ".XXXXXX", each X a random ASCII letter.
constexpr int kTemporarySuffix = 7;

bool isTemporarySuffix(QStringView suffix) {
    if (suffix.size() != kTemporarySuffix || suffix.front() != u'.') {
        return false;
    }
    for (const QChar c : suffix.mid(1)) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
            return false;
        }
    }
    return true;
}

} // namespace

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

QStringList removeInterruptedSaves(const QString& folder,
                                   const std::function<bool(const QString&)>& isSaved) {
    QStringList removed;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() <= kTemporarySuffix) {
            continue;
        }
        const qsizetype savedLength = name.size() - kTemporarySuffix;
        if (isTemporarySuffix(QStringView(name).mid(savedLength)) &&
            isSaved(name.left(savedLength)) && dir.remove(name)) {
            removed.append(name);
        }
    }
    return removed;
}

} // namespace symptora
