/*
 * Orders the score history by comparing the texts of one column under that column's own rule.
 * scoreSortOrder runs compareScoreTexts for each insertion step and abandons the whole sort at the
 * first comparison that fails, so the caller gets a full order or none.
 */
#include "training/score_sort.h"

#include "training/score_record.h"

namespace symptora {

std::optional<int> compareScoreTexts(int column, const QString& a, const QString& b) {
    // Tested before any parsing, so an empty date or count is not taken for an unreadable one.
    if (a.isEmpty() || b.isEmpty()) {
        return 0;
    }
    auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column) {
    case DateColumn: {
        const std::optional<QDateTime> x = parseScoreTimestamp(a);
        const std::optional<QDateTime> y = parseScoreTimestamp(b);
        if (!x || !y) {
            return std::nullopt;
        }
        return order(*x, *y);
    }
    case CorrectColumn:
    case TotalColumn: {
        bool xRead = false;
        bool yRead = false;
        const qlonglong x = a.trimmed().toLongLong(&xRead);
        const qlonglong y = b.trimmed().toLongLong(&yRead);
        if (!xRead || !yRead) {
            return std::nullopt;
        }
        return order(x, y);
    }
    default:
        return QString::compare(a, b, Qt::CaseInsensitive);
    }
}

std::optional<std::vector<int>> scoreSortOrder(const QStringList& keys, int column,
                                               bool ascending) {
    // Insertion keeps the order well defined although empty texts equal everything (the
    // comparison is no strict weak order for a library sort).
    std::vector<int> placed;
    placed.reserve(static_cast<size_t>(keys.size()));
    for (int row = 0; row < keys.size(); ++row) {
        auto at = placed.begin();
        for (; at != placed.end(); ++at) {
            const std::optional<int> c = compareScoreTexts(column, keys.at(row), keys.at(*at));
            if (!c) {
                return std::nullopt;
            }
            // Only a strict difference stops the search, and descending order flips the test
            // instead of reversing the result, so equal rows keep their order both ways. Ascending
            // keys "3", "1", "2" give {0}, then {1, 0}, then {1, 2, 0}.
            if (ascending ? *c < 0 : *c > 0) {
                break;
            }
        }
        placed.insert(at, row);
    }
    return placed;
}

} // namespace symptora
