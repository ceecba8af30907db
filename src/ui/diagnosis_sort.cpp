/*
 * Sorts row indices rather than rows, comparing the keys they point to.
 */
#include "ui/diagnosis_sort.h"

#include <algorithm>
#include <numeric>

namespace symptora {

int compareDiagnosisKeys(int column, const QString& a, const QString& b) {
    if (column == 0) {
        // Text that is no whole number converts to 0, so "12.5" ties with "0", while " 40 " counts
        // as 40.
        const qlonglong x = a.trimmed().toLongLong();
        const qlonglong y = b.trimmed().toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a, b, Qt::CaseInsensitive);
}

std::vector<int> diagnosisSortOrder(const QStringList& keys, int column, bool ascending) {
    std::vector<int> order(static_cast<size_t>(keys.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compareDiagnosisKeys(column, keys.at(a), keys.at(b));
        // Descending flips the test instead of reversing the result, so ties stay in row order.
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

} // namespace symptora
