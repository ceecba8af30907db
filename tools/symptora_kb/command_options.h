// Command-line options shared by the commands that run the search or the recognition.
#pragma once

#include "search/patient_context.h"

#include <QStringList>

namespace symptora::kbtool {

// Reads "--sex h|f" or "--age 1|2|3" at args[i] into patient; on success moves i to the value
// and returns true.
bool takePatientOption(const QStringList& args, qsizetype& i, PatientContext& patient);

} // namespace symptora::kbtool
