// The authoring rules that every knowledge-base source must follow before it is compiled.
#pragma once

#include "kb_source.h"

namespace symptora::kbtool {

// Appends one error per broken rule, in file order.
void checkKbSources(const KbSources& sources, QList<SourceError>& errors);

// The completeness a shipped base holds to: every pathology lists at least kMinimumSignLines
// sign lines, the accompanying findings a physician records with it and not only its defining
// signs, since under "and" a finding the pathology does not list excludes it.
inline constexpr int kMinimumSignLines = 8;
void checkCompleteness(const KbSources& sources, QList<SourceError>& errors);

// A text with accents folded and letters lower-cased: two vocabulary names with the same
// key are the same concept spelled twice.
QString accentFoldedKey(const QString& text);

} // namespace symptora::kbtool
