// Where diagnostic reports are written: the default file of the reports folder and the copy
// handed to the practice software Praxilo.
#pragma once

#include <QString>

namespace symptora {

// "Diagnostic", the smallest positive number for which folder holds no such file, ".pdf".
QString nextReportFileName(const QString& folder);

// The only program file the Praxilo path may name, compared exactly.
inline constexpr char16_t kPraxiloProgramName[] = u"PRAXILO.exe";

// The path kept from a file chosen as the Praxilo program: chosen when its name is exactly
// "PRAXILO.exe", otherwise empty.
QString keptPraxiloPath(const QString& chosen);

// "Diagnostic Symptora.pdf" in the folder "Export" beside the Praxilo program.
QString praxiloExportFolder(const QString& praxiloPath);
QString praxiloExportFile(const QString& praxiloPath);

} // namespace symptora
