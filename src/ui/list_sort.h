// The order of the sortable list view's built-in sort: insertion, comparing keys code unit by unit.
#pragma once

#include <QStringList>
#include <vector>

namespace symptora {

// The row indices of keys in their new order. Ascending keeps rows with equal keys in their
// current order; descending places each row before the first placed row whose key is less
// than or equal to its own, which reverses the order of equal keys. Case-sensitive: every
// upper-case initial comes before every lower-case one.
std::vector<int> insertionSortOrder(const QStringList& keys, bool ascending);

} // namespace symptora
