// Files beside the program and in the notes folder are replaced whole, never rewritten in place.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace symptora {

// Writes bytes to a temporary file in path's folder, checks that every byte reached the disk
// and renames it over path: a crash or a full disk at any moment leaves either the old file or
// the new one, never a mix nor an empty file. Returns nothing on success; otherwise why it
// failed, in French and without the file's name ("le disque est plein"), path untouched.
std::optional<QString> replaceWholeFile(const QString& path, const QByteArray& bytes);

// The same, with a failure told as the physician reads it: a French sentence naming the file,
// saying that its former content is kept and what to do.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Why the file at path cannot be opened for reading, in a French sentence naming it (a folder
// in its place, no permission, ...).
QString cannotReadMessage(const QString& path);

// The temporary file of a save of savedName, for instance
// ".~symptora~Apparence.app~hRXCdd.tmp": a name nobody types, so that the clean-up after a
// crash never takes a file of the physician's for one.
bool isInterruptedSave(const QString& fileName, QString* savedName = nullptr);

// A crash between the write and the rename leaves the temporary file. Removes from folder every
// temporary of a save whose saved file's name isSaved accepts, and nothing else; returns the
// names removed.
QStringList removeInterruptedSaves(const QString& folder,
                                   const std::function<bool(const QString&)>& isSaved);

} // namespace symptora
