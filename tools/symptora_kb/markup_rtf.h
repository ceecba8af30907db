// Turns the light markup of definitions and treatments into an RTF document.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace symptora::kbtool {

// Paragraphs are separated by blank lines; "- " starts a bullet line; "**text**" is bold.
QByteArray markupToRtf(const QStringList& lines);

} // namespace symptora::kbtool
