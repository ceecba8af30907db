// The working folders of the program under the user's documents folder.
#pragma once

#include <QString>

namespace symptora {

inline constexpr char16_t kDiagnosticsFolder[] = u"Symptora/Diagnostics"; // PDF reports
inline constexpr char16_t kNotesFolder[] = u"Symptora/Notes";             // pathology notes

// The user's documents folder, or empty when the platform cannot name one.
QString GetFolder();

// Makes sure documents/dirName exists, creating it and every missing parent.
// Returns false when it cannot be created.
bool Symptora_directory(const QString& documents, const QString& dirName);

} // namespace symptora
