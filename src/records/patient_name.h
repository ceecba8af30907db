// The patient's name as a sheet label carries it.
#pragma once

#include <QString>

namespace symptora {

// The name typed in the patient sheet dialog as the sheet keeps it: "Sans nom" when empty,
// otherwise with its first letter upper-cased when it is one of a to z (an accented or any
// other first character stays as typed).
QString patientNameForSheet(const QString& typed);

// The name of a sheet label: its text before the first "   [" (the whole text without one).
QString sheetNameOf(const QString& label);

} // namespace symptora
