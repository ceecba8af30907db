// The 8-bit code page of every 8-bit text of the system (RTF, settings files, web texts).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace symptora {

QString fromWindows1252(const QByteArray& bytes);

// The byte of c in Windows-1252, or nothing when the code page has no such character.
std::optional<char> toWindows1252(QChar c);

// Encodes text; characters outside the code page become '?'.
QByteArray toWindows1252(const QString& text);

} // namespace symptora
