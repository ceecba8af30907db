/*
 * Numbers each distinct text and keeps its case-folded class and reading rank in vectors indexed
 * by that number, so suggestion lists are built by comparing integers. Intern the texts first,
 * then call rankForReader, then create a Collector. A Collector sizes its table by the classes
 * known when it is built and keeps a reference, so no text may be added during its life and the
 * InternedTexts must outlive it.
 */
#include "search/interned_texts.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace symptora {

// Numbers run from 0 without gaps. "Fever" and "fever" get two numbers but one class.
int InternedTexts::intern(const QString& text) {
    const auto found = ids_.constFind(text);
    if (found != ids_.cend()) {
        return found.value();
    }
    const int id = static_cast<int>(texts_.size());
    texts_.push_back(text);
    ids_.insert(text, id);
    const QString folded = text.toCaseFolded();
    const auto known = classOfFolded_.constFind(folded);
    int foldedClass = 0;
    if (known != classOfFolded_.cend()) {
        foldedClass = known.value();
    } else {
        foldedClass = static_cast<int>(classOfFolded_.size());
        classOfFolded_.insert(folded, foldedClass);
    }
    foldedClass_.push_back(foldedClass);
    return id;
}

void InternedTexts::rankForReader() {
    // The same collation as sortForReader, so a subset sorted by rank is that subset sorted.
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts_.size());
    for (const QString& text : texts_) {
        keys.push_back(collator.sortKey(text));
    }
    std::vector<int> order(texts_.size());
    std::iota(order.begin(), order.end(), 0);
    const auto less = [&](int a, int b) {
        return keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]) < 0;
    };
    // An unstable sort is enough here, because texts that compare equal receive the same rank
    // below.
    std::sort(order.begin(), order.end(), less);
    readerRank_.assign(texts_.size(), 0);
    int rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // The order is sorted, so "not less" means equal: for a, A, b the ranks are 0, 0, 1.
        if (i > 0 && less(order[i - 1], order[i])) {
            ++rank;
        }
        readerRank_[static_cast<size_t>(order[i])] = rank;
    }
}

InternedTexts::Collector::Collector(const InternedTexts& texts)
    : texts_(texts), seenClass_(texts.classOfFolded_.size(), 0) {}

void InternedTexts::Collector::add(int id) {
    // Marked by class, not by number: once "Fever" is in, "fever" is dropped.
    char& seen = seenClass_[static_cast<size_t>(texts_.foldedClass_[static_cast<size_t>(id)])];
    if (seen == 0) {
        seen = 1;
        kept_.push_back(id);
    }
}

QStringList InternedTexts::Collector::sortedForReader(const QStringList& without) const {
    // The collected texts are distinct ignoring case: removing one text per class of without
    // is removing the first text equal to each, as removeFirstOccurrences does.
    std::vector<char> removed(seenClass_.size(), 0);
    for (const QString& text : without) {
        const auto found = texts_.classOfFolded_.constFind(text.toCaseFolded());
        // A text whose class is unknown cannot have been collected, so there is nothing to remove.
        if (found != texts_.classOfFolded_.cend()) {
            removed[static_cast<size_t>(found.value())] = 1;
        }
    }
    std::vector<int> order;
    order.reserve(kept_.size());
    for (const int id : kept_) {
        if (removed[static_cast<size_t>(texts_.foldedClass_[static_cast<size_t>(id)])] == 0) {
            order.push_back(id);
        }
    }
    // kept_ is in the order met, and only a stable sort preserves that order among equal ranks.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return texts_.readerRank_[static_cast<size_t>(a)] <
               texts_.readerRank_[static_cast<size_t>(b)];
    });
    QStringList sorted;
    sorted.reserve(static_cast<qsizetype>(order.size()));
    for (const int id : order) {
        sorted.append(texts_.text(id));
    }
    return sorted;
}

} // namespace symptora
