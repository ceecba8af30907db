/*
 * Sorts by French collation keys computed once per text, ordering indices instead of strings and
 * rebuilding the list from them at the end.
 */
#include "search/reader_order.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace symptora {

void sortForReader(QStringList& texts) {
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // One key per text: the lists of the knowledge base run to thousands of lines.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<size_t>(texts.size()));
    for (const QString& text : std::as_const(texts)) {
        keys.push_back(collator.sortKey(text));
    }
    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // Stability matters because case is ignored: "Zona" and "zona" compare equal and keep their
    // incoming order, which allPathologyNames relies on.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]) < 0;
    });
    QStringList sorted;
    sorted.reserve(texts.size());
    for (const qsizetype i : order) {
        sorted.append(texts.at(i));
    }
    texts = std::move(sorted);
}

} // namespace symptora
