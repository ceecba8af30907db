// A review list, not an error: under "and", an entered "Toux sèche" excludes a pathology that
// lists only "Toux", so a pathology holding a generic sign without any of its specific forms
// is lost whenever the physician types the precise form.
#pragma once

#include "kb_source.h"

namespace symptora::kbtool {

// One entry per sign line holding a generic sign (one that other vocabulary names extend,
// "Toux" for "Toux sèche") when the pathology lists none of its specific forms but other
// pathologies of the same folder do; the message names those forms, most used first.
QList<SourceError> genericSignReport(const KbSources& sources);

// One entry per sign that extends another vocabulary name by whole words ("Dyspnée d'effort"
// for "Dyspnée") and names no generic form: an entered specific form excludes every
// pathology that lists only the generic one.
QList<SourceError> specificFormsWithoutGeneric(const KbSources& sources);

} // namespace symptora::kbtool
