// Stored texts read the way the program reads them: lines, their counted length, whole numbers.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace symptora {

// The lines of text: CR LF, CR and LF each end a line; a final line end adds no empty line,
// and an empty text has no line.
QStringList splitLines(QStringView text);

// The length of the lines taken as one text with a two-character line end after each one,
// the last included.
qint64 joinedLength(const QStringList& lines);

// A whole number written with optional leading blanks and sign; nothing for any other text
// (trailing characters, an empty text, a value outside 64 bits).
std::optional<qint64> parseWholeNumber(QStringView text);

} // namespace symptora
