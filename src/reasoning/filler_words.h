// Words that qualify a finding without naming it: duration, side, intensity, moment.
#pragma once

#include "reasoning/recognition_rows.h"

namespace symptora {

// Whether word (normalised as the recognition normalises a phrase) only qualifies a finding.
bool isFillerWord(const QString& word);

// Drops the filler words that no row holding every other kept word holds: "depuis hier" on a
// cough goes, "depuis 3 semaines" stays where a prolonged cough's search words hold it.
void dropUnneededFillers(QList<WordForms>& words, RecognitionRows& source);

} // namespace symptora
