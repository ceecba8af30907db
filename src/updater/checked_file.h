// The updater's own writes of small whole files, checked to the end: a full disk never leaves
// an empty file in place of the old one.
#pragma once

#include <QByteArray>
#include <QString>

namespace symptora::updater {

// Writes bytes to a temporary beside path and renames it over path once every byte reached the
// disk. Returns false with a French description in error; path is then as it was.
bool writeFileChecked(const QString& path, const QByteArray& bytes, QString* error);

} // namespace symptora::updater
