#include "reasoning/recognition_relevance.h"

#include "reasoning/sign_recognition.h"
#include "search/reader_order.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace symptora {

namespace {

// The rank a name earns before any score: the phrase itself, a name of typed words, the rest.
enum class NameMatch { Phrase = 0, TypedWords = 1, Other = 2 };

struct WordWeight {
    WordForms forms;
    double rarity = 0;
};

// How well one form of a word is found among words: as a word or a word's beginning (a
// plural, a feminine), or only inside a word ("hta" in "exophtalmie").
double formLevel(const QStringList& among, const QString& form) {
    double level = 0;
    for (const QString& word : among) {
        if (word.startsWith(form)) {
            return 1.0;
        }
        if (word.contains(form)) {
            level = 0.25;
        }
    }
    return level;
}

// A typo-corrected form counts half the form typed.
double wordLevel(const QStringList& among, const WordForms& word) {
    return std::max(formLevel(among, word.typed), 0.5 * formLevel(among, word.corrected));
}

// Whether among holds the typed words one after the other ("urines souvent").
bool holdsInOrder(const QStringList& among, const QList<WordForms>& words) {
    for (qsizetype start = 0; start + words.size() <= among.size(); ++start) {
        bool inOrder = true;
        for (qsizetype k = 0; k < words.size() && inOrder; ++k) {
            const QString& word = among.at(start + k);
            inOrder = word.startsWith(words.at(k).typed) || word.startsWith(words.at(k).corrected);
        }
        if (inOrder) {
            return true;
        }
    }
    return false;
}

QStringList contentWords(const QString& text, const QSet<QString>& stopWords) {
    QStringList words = normalizePhrase(text);
    words.removeIf([&](const QString& word) { return stopWords.contains(word); });
    return words;
}

bool isTyped(const QString& nameWord, const WordForms& word) {
    return nameWord == word.typed || nameWord == word.corrected;
}

NameMatch nameMatch(const QStringList& nameWords, const QList<WordForms>& words) {
    if (nameWords.isEmpty()) {
        return NameMatch::Other;
    }
    for (const QString& nameWord : nameWords) {
        if (std::none_of(words.cbegin(), words.cend(),
                         [&](const WordForms& word) { return isTyped(nameWord, word); })) {
            return NameMatch::Other;
        }
    }
    return nameWords.size() == words.size() ? NameMatch::Phrase : NameMatch::TypedWords;
}

} // namespace

QList<RankedSign> rankByRelevance(const QList<RecognitionRow>& rows, const QList<WordForms>& words,
                                  RecognitionRows& source, const QSet<QString>& stopWords) {
    // A word held by few rows says more than one held by many ("oculaire", not "sécheresse").
    const double total = static_cast<double>(source.rowCount());
    QList<WordWeight> weights;
    double allRarity = 0;
    for (const WordForms& word : words) {
        const double holding = static_cast<double>(source.countHolding(word));
        weights.append({word, std::log(1.0 + (total - holding + 0.5) / (holding + 0.5))});
        allRarity += weights.last().rarity;
    }

    struct Ranked {
        RankedSign sign;
        NameMatch match = NameMatch::Other;
        qsizetype nameLength = 0;
    };
    QHash<QString, qsizetype> bestOf; // folded sign -> index in ranked
    QList<Ranked> ranked;
    for (const RecognitionRow& row : rows) {
        const QStringList nameWords = contentWords(row.s, stopWords);
        // Search words are stored lower-case and unaccented: a split is enough.
        QStringList expWords = row.exp.split(u' ', Qt::SkipEmptyParts);
        expWords.removeIf([&](const QString& word) { return stopWords.contains(word); });
        double score = 0;
        for (const WordWeight& weight : weights) {
            score += weight.rarity * std::max(2.0 * wordLevel(nameWords, weight.forms),
                                              wordLevel(expWords, weight.forms));
        }
        // The phrase found as typed, not its words scattered over the search words.
        if (words.size() > 1 && (holdsInOrder(nameWords, words) || holdsInOrder(expWords, words))) {
            score += allRarity;
        }
        Ranked candidate{{row.s, score}, nameMatch(nameWords, words), nameWords.size()};
        const QString key = row.s.toCaseFolded();
        const auto found = bestOf.constFind(key);
        if (found == bestOf.cend()) {
            bestOf.insert(key, ranked.size());
            ranked.append(std::move(candidate));
        } else if (candidate.sign.score > ranked[found.value()].sign.score) {
            ranked[found.value()] = std::move(candidate);
        }
    }

    // Reading order first, so that the stable sort leaves ties in it.
    QStringList names;
    for (const Ranked& candidate : ranked) {
        names.append(candidate.sign.sign);
    }
    sortForReader(names);
    QHash<QString, qsizetype> readingRank;
    for (qsizetype i = 0; i < names.size(); ++i) {
        readingRank.insert(names.at(i), i);
    }
    std::sort(ranked.begin(), ranked.end(), [&](const Ranked& x, const Ranked& y) {
        if (x.match != y.match) {
            return x.match < y.match;
        }
        if (x.sign.score != y.sign.score) {
            return x.sign.score > y.sign.score;
        }
        // The shorter name says less beside the words typed.
        if (x.nameLength != y.nameLength) {
            return x.nameLength < y.nameLength;
        }
        return readingRank.value(x.sign.sign) < readingRank.value(y.sign.sign);
    });
    QList<RankedSign> signs;
    for (Ranked& candidate : ranked) {
        signs.append(std::move(candidate.sign));
    }
    return signs;
}

} // namespace symptora
