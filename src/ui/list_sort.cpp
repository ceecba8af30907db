#include "ui/list_sort.h"

#include <algorithm>

namespace symptora {

std::vector<int> insertionSortOrder(const QStringList& keys, bool ascending) {
    std::vector<int> placed;
    placed.reserve(static_cast<size_t>(keys.size()));
    for (int row = 0; row < keys.size(); ++row) {
        const QString& key = keys[row];
        // The placed rows stay ordered, so the first one that the row goes before is found by
        // halving: ascending, the first greater key; descending, the first key not greater.
        const auto position = std::partition_point(placed.begin(), placed.end(), [&](int other) {
            const int order = QString::compare(keys[other], key, Qt::CaseSensitive);
            return ascending ? order <= 0 : order > 0;
        });
        placed.insert(position, row);
    }
    return placed;
}

} // namespace symptora
