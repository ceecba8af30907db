// Files beside the program and in the notes folder are replaced whole, never rewritten in place.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace symptora {

// Writes bytes to a temporary file in path's folder, flushes it to the disk and renames it over
// path: a crash or a full disk at any moment leaves either the old file or the new one, never
// a mix. Returns false, path untouched, with a French sentence naming the file in error.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// A crash between the write and the rename leaves the temporary file: the saved file's name, a
// dot and six letters ("Apparence.app.hRXCdd"). Removes from folder every such file whose
// saved file's name isSaved accepts, and nothing else; returns the names removed.
QStringList removeInterruptedSaves(const QString& folder,
                                   const std::function<bool(const QString&)>& isSaved);

} // namespace symptora
