#include "ui/list_sort.h"

namespace symptora {

std::vector<int> insertionSortOrder(const QStringList& keys, bool ascending) {
    std::vector<int> placed;
    placed.reserve(static_cast<size_t>(keys.size()));
    for (int row = 0; row < keys.size(); ++row) {
        const QString& key = keys[row];
        auto position = placed.begin();
        for (; position != placed.end(); ++position) {
            const int order = QString::compare(keys[*position], key, Qt::CaseSensitive);
            if (ascending ? order > 0 : order <= 0) {
                break;
            }
        }
        placed.insert(position, row);
    }
    return placed;
}

} // namespace symptora
