// Keeps the physician's own records when a new knowledge base replaces the old one.
#pragma once

#include <QString>

namespace symptora::updater {

// Copies the saved sheets (Fiche), their analyses (diagnostics_parallele), the scores (Score)
// and the Praxilo path (Prm "PX_EXE_Path") from the knowledge base at oldKb into the one at
// newKb, in one transaction: the new file's own rows of those tables give way to the old ones.
// Only the columns both files have are copied. The new file's version label, in the reserved
// bytes of its first page, is left as it was. Returns false with a description in error, the
// new file then unchanged.
bool carryRecords(const QString& oldKb, const QString& newKb, QString* error);

} // namespace symptora::updater
