/*
 * Maps a pathology name to its notes file, and loads or saves that file as RTF. The same name
 * check guards both building a path and recognising a file name. Loading and saving apply the same
 * limits on bytes and paragraphs, so that notes accepted for saving are not refused for their size
 * later. Failures come back as French sentences, returned by the load and put in error by the
 * save.
 */
#include "records/pathology_notes.h"

#include "core/messages.h"
#include "core/whole_file.h"
#include "core/working_folders.h"
#include "records/rich_text_codec.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// The name becomes part of a path, so separators and ".." are refused: they could lead out of the
// notes folder. The ".." is refused anywhere, even in "a..b".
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

QString lines(std::initializer_list<QString> parts) {
    return QStringList(parts).join(QString::fromUtf16(kMessageLineBreak));
}

// "200 000": a count as French writes it.
QString paragraphs(int count) {
    return QLocale(QLocale::French, QLocale::France).toString(count);
}

// "5", "12,3": megabytes with a decimal comma.
QString megabytes(qint64 bytes) {
    // Three significant digits, without trailing zeros: 5 242 880 bytes divided by 1 048 576 gives
    // "5".
    return QLocale(QLocale::French, QLocale::France)
        .toString(static_cast<double>(bytes) / (1024.0 * 1024.0), 'g', 3);
}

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
    // The name without its extension must pass the same check, so a file called just ".rtf" is
    // refused for its empty name. The extension is compared with its case.
    return fileName.endsWith(extension) && canNameFile(fileName.chopped(extension.size()));
}

QString loadPathologyNotes(const QString& path, QTextDocument& notes,
                           const ReadProgress& progress) {
    // Emptied before anything can fail, so each early return leaves no notes of a previous
    // pathology behind.
    notes.clear();
    QFile file(path);
    // A missing file is not an error: the pathology simply has no notes yet, and the empty string
    // says so.
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return cannotReadMessage(path);
    }
    // The size is checked before readAll, so an oversized file is never brought into memory. A
    // file of exactly kMostNotesBytes is accepted.
    if (file.size() > kMostNotesBytes) {
        return lines({u"Les notes \"%1\" ne sont pas ouvertes : le fichier pèse %2 Mo, Symptora "
                      u"n'ouvre pas de notes de plus de %3 Mo."_s.arg(
                          QDir::toNativeSeparators(path), megabytes(file.size()),
                          megabytes(kMostNotesBytes)),
                      u"Le fichier reste tel quel ; ouvrez-le avec un traitement de texte pour "
                      u"l'alléger."_s});
    }
    const qint64 size = file.size();
    // The callback is optional, and calling an empty one would fail. The calls before and after
    // the reading give the caller a start at 0 and an end at the full size.
    if (progress) {
        progress(0, size);
    }
    Open_RichEdit(notes, file.readAll(), progress);
    if (progress) {
        progress(size, size);
    }
    // Paragraphs can be counted only once the text is in the document, so the notes are emptied
    // again on refusal.
    if (notes.blockCount() > kMostNotesParagraphs) {
        notes.clear();
        return lines({u"Les notes \"%1\" ne sont pas ouvertes : elles comptent plus de %2 "
                      u"paragraphes."_s.arg(QDir::toNativeSeparators(path),
                                            paragraphs(kMostNotesParagraphs)),
                      u"Le fichier reste tel quel ; ouvrez-le avec un traitement de texte pour "
                      u"l'alléger."_s});
    }
    return {};
}

bool savePathologyNotes(const QString& path, const QTextDocument& notes, QString* error) {
    // Empty notes delete the file only when there is one; otherwise they go on to the ordinary
    // write below.
    if (QFile::exists(path) && notes.toPlainText().isEmpty()) {
        QFile file(path);
        if (!file.remove()) {
            if (error != nullptr) {
                *error = u"Impossible de supprimer le fichier de notes \"%1\"."_s.arg(
                    QDir::toNativeSeparators(path));
            }
            return false;
        }
        return true;
    }
    // This check needs no encoding, so it comes before the costly conversion to RTF. Returning
    // here leaves the existing file as it was.
    if (notes.blockCount() > kMostNotesParagraphs) {
        if (error != nullptr) {
            *error = lines({u"Les notes ne sont pas enregistrées dans \"%1\" : elles comptent "
                            u"plus de %2 paragraphes."_s.arg(QDir::toNativeSeparators(path),
                                                             paragraphs(kMostNotesParagraphs)),
                            u"Raccourcissez-les, puis recommencez."_s});
        }
        return false;
    }
    const QByteArray rtf = Save_RichEdit(notes);
    // The limit applies to the encoded bytes, known only now: images can make a short text heavy.
    if (rtf.size() > kMostNotesBytes) {
        if (error != nullptr) {
            *error =
                lines({u"Les notes ne sont pas enregistrées dans \"%1\" : elles pèseraient %2 Mo, "
                       u"plus que les %3 Mo qu'un fichier de notes peut contenir."_s.arg(
                           QDir::toNativeSeparators(path), megabytes(rtf.size()),
                           megabytes(kMostNotesBytes)),
                       u"Raccourcissez-les ou retirez-en les images, puis recommencez."_s});
        }
        return false;
    }
    return writeWholeFile(path, rtf, error);
}

} // namespace symptora
