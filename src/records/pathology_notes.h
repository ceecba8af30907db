// The physician's notes on a pathology: one RTF file per pathology in the notes folder.
#pragma once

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

// Loads the file into notes; empties notes when there is no such file or it cannot be read.
void loadPathologyNotes(const QString& path, QTextDocument& notes);

// "Enregistrer": an existing file whose notes were emptied is deleted; otherwise the notes
// are written to the file as RTF, replacing it only once completely written. Returns false
// with the reason in error when the file cannot be written or deleted.
bool savePathologyNotes(const QString& path, const QTextDocument& notes, QString* error);

} // namespace symptora
