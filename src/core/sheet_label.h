// The label of a patient sheet: its key in the knowledge base and its text in the sheet list.
#pragma once

#include <QDateTime>
#include <QString>

namespace symptora {

inline constexpr char16_t kUnnamedPatient[] = u"Sans nom";
inline constexpr char16_t kSheetLabelOpening[] = u"   [";

// name, "   [", the date (dd/MM/yyyy), two blanks, the time (hh:mm:ss), "]".
QString sheetLabel(const QString& name, const QDateTime& started);

} // namespace symptora
