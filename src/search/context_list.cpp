/*
 * Orders, deduplicates and subtracts lists of texts. Comparison for display ignores accents at
 * first, while deduplication and removal fold case only, so "Écho" and "echo" count there as two
 * texts. sortedUniqueIgnoringCase leaves its ordering to sortForReader, not to lessForDisplay.
 */
#include "search/context_list.h"

#include "search/reader_order.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace symptora {

namespace {

// Base letters without case or accents: "Écho" sorts beside "echo", not after "z".
QString displayKey(const QString& text) {
    QString key;
    key.reserve(text.size());
    // Decomposition splits "É" into "E" and a combining accent, which the category test then
    // drops.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            key.append(c.toCaseFolded());
        }
    }
    return key;
}

struct Keyed {
    QString key;
    QString text;
};

// Each later comparison only breaks ties, so just identical texts come out equal: "Echo" and
// "echo" tie on the key and ignoring case, then "Echo" goes first by code unit.
bool lessKeyed(const Keyed& a, const Keyed& b) {
    if (const int byKey = a.key.compare(b.key); byKey != 0) {
        return byKey < 0;
    }
    if (const int byCase = a.text.compare(b.text, Qt::CaseInsensitive); byCase != 0) {
        return byCase < 0;
    }
    return a.text < b.text;
}

} // namespace

bool lessForDisplay(const QString& a, const QString& b) {
    return lessKeyed({displayKey(a), a}, {displayKey(b), b});
}

QStringList sortedUniqueIgnoringCase(const QStringList& texts) {
    // Most repetitions are exact: they are dropped before any folding allocates.
    QSet<QString> seen;
    QSet<QString> seenFolded;
    QStringList unique;
    for (const QString& text : texts) {
        if (seen.contains(text)) {
            continue;
        }
        seen.insert(text);
        QString folded = text.toCaseFolded();
        if (!seenFolded.contains(folded)) {
            seenFolded.insert(std::move(folded));
            unique.append(text);
        }
    }
    sortForReader(unique);
    return unique;
}

void removeFirstOccurrences(QStringList& list, const QStringList& toRemove) {
    // Counts how many copies of each folded text are still to be removed. With list "A", "a", "B"
    // and toRemove "a", the count of 1 is spent on "A", and "a" stays.
    QHash<QString, int> pending;
    for (const QString& text : toRemove) {
        ++pending[text.toCaseFolded()];
    }
    if (pending.isEmpty()) {
        return;
    }
    QStringList kept;
    kept.reserve(list.size());
    for (const QString& text : std::as_const(list)) {
        const auto found = pending.find(text.toCaseFolded());
        if (found != pending.end() && found.value() > 0) {
            --found.value();
            continue;
        }
        kept.append(text);
    }
    list = std::move(kept);
}

} // namespace symptora
