// Whether a pathology's sign lines list a sign by its exact name: the test a generic form of an
// entered sign is matched with, where a LIKE pattern would also admit longer names.
#pragma once

#include <QString>
#include <QStringView>

namespace symptora {

// The sign name of a sign line: the text before the first " |", without any "*" or "+".
QString signNameOfLine(QStringView line);

// True when one of the lines (CR LF, CR or LF between them) has name as its sign name,
// ignoring case.
bool listsSign(QStringView signLines, QStringView name);

} // namespace symptora
