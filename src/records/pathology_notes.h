// The physician's notes on a pathology: one RTF file per pathology in the notes folder.
#pragma once

#include "records/rich_text_codec.h"

#include <QString>
#include <optional>

class QTextDocument;

namespace symptora {

// documents/Symptora/Notes/<pathology>.rtf. Nothing for a name that cannot stand for a file
// of that folder (empty, holding a path separator, "..", or a control character): the
// notes of such a pathology are neither found nor saved.
std::optional<QString> pathologyNotesPath(const QString& documents, const QString& pathology);

// True when fileName is that of a pathology's notes file in the notes folder.
bool isPathologyNotesFile(const QString& fileName);

// The most a notes file may hold: years of notes, and little enough to open in a moment.
inline constexpr qint64 kMostNotesBytes = 5 * 1024 * 1024;
// The most paragraphs notes may have: the editor's layout of more grows out of bounds.
inline constexpr int kMostNotesParagraphs = 200'000;

// Loads the file into notes, best a document that no editor shows yet (see Open_RichEdit);
// empties notes when there is no such file. A file that cannot be read, holds more than
// kMostNotesBytes or more than kMostNotesParagraphs paragraphs, leaves notes empty and the file
// untouched: returns the French sentence that says so, an empty string otherwise.
QString loadPathologyNotes(const QString& path, QTextDocument& notes,
                           const ReadProgress& progress = {});

// "Enregistrer": an existing file whose notes were emptied is deleted; otherwise the notes
// are written to the file as RTF, replacing it only once completely written. Returns false
// with the reason in error (French) when the file cannot be written or deleted, or when the
// notes would be refused when opened again (too large, too many paragraphs).
bool savePathologyNotes(const QString& path, const QTextDocument& notes, QString* error);

} // namespace symptora
