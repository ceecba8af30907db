// Compiles checked knowledge-base sources into a new knowledge-base file.
#pragma once

#include "kb_source.h"

namespace symptora::kbtool {

// The version text written into every compiled file.
inline constexpr char kKbVersionText[] = "3.5";

// Writes sources to output atomically: a temporary file is filled, labelled and renamed,
// so a failure leaves no output behind. Returns false with error set on failure.
bool buildKnowledgeBase(const KbSources& sources, const QString& output, QString* error);

} // namespace symptora::kbtool
