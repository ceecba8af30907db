// The order of the diagnosis list sorted on one of its columns.
#pragma once

#include <QStringList>
#include <vector>

namespace symptora {

// Compares two keys of column: the percentages (column 0) as whole numbers, the names
// ignoring case. Negative, zero or positive as for QString::compare.
int compareDiagnosisKeys(int column, const QString& a, const QString& b);

// The row indices in their sorted order; rows with equal keys keep their order.
std::vector<int> diagnosisSortOrder(const QStringList& keys, int column, bool ascending);

} // namespace symptora
