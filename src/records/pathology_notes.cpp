#include "records/pathology_notes.h"

#include "core/whole_file.h"
#include "core/working_folders.h"
#include "records/rich_text_codec.h"

#include <QDir>
#include <QFile>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

bool canNameFile(const QString& pathology) {
    if (pathology.isEmpty() || pathology.contains(u"..")) {
        return false;
    }
    for (const QChar c : pathology) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return false;
        }
    }
    return true;
}

constexpr char16_t kNotesExtension[] = u".rtf";

} // namespace

std::optional<QString> pathologyNotesPath(const QString& documents, const QString& pathology) {
    if (documents.isEmpty() || !canNameFile(pathology)) {
        return std::nullopt;
    }
    return QDir(documents).filePath(QString::fromUtf16(kNotesFolder) + u"/"_s + pathology +
                                    QString::fromUtf16(kNotesExtension));
}

bool isPathologyNotesFile(const QString& fileName) {
    const QString extension = QString::fromUtf16(kNotesExtension);
    return fileName.endsWith(extension) && canNameFile(fileName.chopped(extension.size()));
}

void loadPathologyNotes(const QString& path, QTextDocument& notes) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        notes.clear();
        return;
    }
    Open_RichEdit(notes, file.readAll());
}

bool savePathologyNotes(const QString& path, const QTextDocument& notes, QString* error) {
    if (QFile::exists(path) && notes.toPlainText().isEmpty()) {
        QFile file(path);
        if (!file.remove()) {
            if (error != nullptr) {
                *error = file.errorString();
            }
            return false;
        }
        return true;
    }
    return writeWholeFile(path, Save_RichEdit(notes), error);
}

} // namespace symptora
