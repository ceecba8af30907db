// Taking knowledge-base sign and exam lines apart: sign name, exam name, result, weight.
#pragma once

#include <QString>
#include <optional>

namespace symptora {

// The sign name of a sign line (or the entry text of an exam line): the text before the
// first " |", without any "*" or "+".
QString GetSC(const QString& line);

// The exam name of an exam line: the text before the character preceding the first ":",
// without marks; the whole line without marks when it has no ":".
QString GetEC(const QString& line);

// The result of an exam line: the text after the first ":" and the character after it.
QString GetECResult(const QString& line);

// The weight of a sign line: the whole number after the last "| ", 0 when there is none or
// when nothing follows it; nothing when the text there is not a whole number.
std::optional<int> Get_P(const QString& line);

} // namespace symptora
