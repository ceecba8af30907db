// The authoring rules that every knowledge-base source must follow before it is compiled.
#pragma once

#include "kb_source.h"

namespace symptora::kbtool {

// Appends one error per broken rule, in file order.
void checkKbSources(const KbSources& sources, QList<SourceError>& errors);

// A text with accents folded and letters lower-cased: two vocabulary names with the same
// key are the same concept spelled twice.
QString accentFoldedKey(const QString& text);

} // namespace symptora::kbtool
