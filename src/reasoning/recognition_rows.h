// The rows of a vocabulary table (SC for signs, EC for exams) the phrase recognition works on,
// and the two places it finds them: statements on the knowledge base, or the rows read once
// and kept for the run. Both select with the same LIKE matching, so both give the same rows.
#pragma once

#include "core/like_matcher.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace symptora {

class KbQuery;

struct RecognitionRow {
    QString s;            // the sign or exam offered
    QString exp;          // its search words
    QString sup;          // words that, found in another row's search words, drop that row
    QByteArray expFolded; // exp in UTF-8 folded as LikePattern folds, for repeated matching
};

// A kept word of the phrase and its spelling correction; a row holds it through either.
struct WordForms {
    QString typed;
    QString corrected;
};

// The LIKE pattern "%value%", compiled as the database's like function compiles it.
LikePattern containsLikePattern(const QString& value);

// text in UTF-8, each character folded as LikePattern folds it: ignoring case, a folded text
// contains a folded word exactly when the texts match, and a byte search finds it.
QByteArray foldedUtf8(const QString& text);

// The patterns a row holds word by, the correction's first; one when both forms are the same.
QList<LikePattern> wordPatterns(const WordForms& word);

// Whether the row's search words are LIKE any of patterns.
bool likeAny(const QList<LikePattern>& patterns, const RecognitionRow& row);

class RecognitionRows {
public:
    virtual ~RecognitionRows() = default;
    // Whether some row's search words hold word, as typed or corrected.
    virtual bool anyHolds(const WordForms& word) = 0;
    // The rows whose search words hold every one of words, in table order.
    virtual QList<RecognitionRow> holdingEvery(const QList<WordForms>& words) = 0;
    // The rows whose search words hold at least one of words, in table order.
    virtual QList<RecognitionRow> holdingAny(const QList<WordForms>& words) = 0;
    // How many rows hold word, as typed or corrected: how common the word is.
    virtual qsizetype countHolding(const WordForms& word) = 0;
    // How many rows have search words.
    virtual qsizetype rowCount() = 0;
};

// Asks the knowledge base at each call. table is "SC" or "EC", never typed text.
class StatementRecognitionRows final : public RecognitionRows {
public:
    StatementRecognitionRows(KbQuery& query, QString table)
        : query_(query), table_(std::move(table)) {}

    bool anyHolds(const WordForms& word) override;
    QList<RecognitionRow> holdingEvery(const QList<WordForms>& words) override;
    QList<RecognitionRow> holdingAny(const QList<WordForms>& words) override;
    qsizetype countHolding(const WordForms& word) override;
    qsizetype rowCount() override;

private:
    QList<RecognitionRow> select(const QList<WordForms>& words, const QString& joiner);

    KbQuery& query_;
    QString table_;
};

// A row as kept for the run, with the patients it applies to (nothing: a NULL column).
struct KeptRecognitionRow {
    RecognitionRow row;
    std::optional<QString> sex;
    std::optional<QString> bands;
};

// Reads every row of table with search words, in table order.
QList<KeptRecognitionRow> readRecognitionRows(KbQuery& query, const QString& table);

// Looks among rows read once.
class KeptRecognitionRows final : public RecognitionRows {
public:
    explicit KeptRecognitionRows(const QList<KeptRecognitionRow>& rows) : rows_(rows) {}

    bool anyHolds(const WordForms& word) override;
    QList<RecognitionRow> holdingEvery(const QList<WordForms>& words) override;
    QList<RecognitionRow> holdingAny(const QList<WordForms>& words) override;
    qsizetype countHolding(const WordForms& word) override;
    qsizetype rowCount() override { return rows_.size(); }

private:
    const QList<KeptRecognitionRow>& rows_;
};

} // namespace symptora
