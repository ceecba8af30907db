#include "reasoning/smart_compare.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

namespace symptora {

namespace {

constexpr double kMatchThreshold = 35.0;

} // namespace

double SmartDistance(const QString& a, const QString& b) {
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // P: best pairing score allowing an open gap; Q: the same ending on a paired character.
    // Only the previous row is needed, so two rows of each table are kept.
    // Reused between calls: the recognition compares thousands of words per phrase.
    thread_local std::vector<int> pPrev, qPrev, pRow, qRow;
    const auto width = static_cast<size_t>(m + 1);
    pPrev.assign(width, 0);
    qPrev.assign(width, -1);
    pRow.assign(width, 0);
    qRow.assign(width, -1);
    qPrev[0] = 0;
    for (qsizetype i = 1; i <= n; ++i) {
        pRow[0] = 0;
        qRow[0] = -1;
        for (qsizetype j = 1; j <= m; ++j) {
            const auto J = static_cast<size_t>(j);
            const bool same = a.at(i - 1) == b.at(j - 1);
            pRow[J] = std::max({same ? qPrev[J - 1] + 1 : pPrev[J - 1], pPrev[J], pRow[J - 1]});
            qRow[J] = std::max(
                {same ? qPrev[J - 1] + 1 : pPrev[J - 1] - 1, pPrev[J] - 1, pRow[J - 1] - 1});
        }
        std::swap(pPrev, pRow);
        std::swap(qPrev, qRow);
    }
    const int q = qPrev[static_cast<size_t>(m)];
    return static_cast<double>(n + m - q) / static_cast<double>(n + m);
}

double SmartSimilarity(const QString& a, const QString& b) {
    const float distance = static_cast<float>(SmartDistance(a, b));
    return 100.0 * (1.0 - static_cast<double>(distance));
}

QStringList distinctSortedWords(const QString& text) {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    // Each word with its folded form, computed once: the folded form both drops repetitions
    // ignoring case and orders the words as a case-insensitive comparison would.
    std::vector<std::pair<QString, QString>> keyed;
    QSet<QString> seen;
    for (const QString& word : text.split(whiteSpace, Qt::SkipEmptyParts)) {
        QString folded = word.toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            keyed.emplace_back(std::move(folded), word);
        }
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    QStringList words;
    words.reserve(static_cast<qsizetype>(keyed.size()));
    for (auto& [folded, word] : keyed) {
        words.append(std::move(word));
    }
    return words;
}

QString BestWordMatch(const QStringList& preparedWords, const QString& word) {
    const QString* best = nullptr;
    double bestSimilarity = kMatchThreshold;
    for (const QString& candidate : preparedWords) {
        // At most min(n, m) characters pair up, which caps the similarity at 100·min/(n+m):
        // a word whose cap cannot beat the current best is not worth the full comparison.
        const auto shorter = static_cast<double>(std::min(candidate.size(), word.size()));
        const auto total = static_cast<double>(candidate.size() + word.size());
        if (total > 0 && 100.0 * shorter / total + 0.001 < bestSimilarity) {
            continue;
        }
        const double similarity = SmartSimilarity(candidate, word);
        if (similarity > bestSimilarity) {
            bestSimilarity = similarity;
            best = &candidate;
        }
    }
    return best != nullptr ? *best : word;
}

QString BestWordMatch(const QString& text, const QString& word) {
    return BestWordMatch(distinctSortedWords(text), word);
}

} // namespace symptora
