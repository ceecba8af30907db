/*
 * Answers which vocabulary rows hold the words of a phrase, and how many. One class turns each
 * question into a LIKE statement; the other tests rows already in memory against compiled
 * patterns. Either way a row is built with its search words already folded, so likeAny can test it
 * repeatedly without folding again. The statement class works through one borrowed query, so each
 * call replaces the previous statement and copies its result out before returning.
 */
#include "reasoning/recognition_rows.h"

#include "core/kb_query.h"
#include "reasoning/word_matching.h"

#include <algorithm>
#include <string_view>

namespace symptora {

namespace {

// The view borrows the bytes: one made from a temporary must be used within the same expression.
std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

RecognitionRow recognitionRow(QString s, QString exp, QString sup) {
    // Folded before exp is moved from: inside the braces the move would come first and leave
    // nothing certain to fold.
    QByteArray expFolded = foldedUtf8(exp);
    return {std::move(s), std::move(exp), std::move(sup), std::move(expFolded)};
}

} // namespace

LikePattern containsLikePattern(const QString& value) {
    // Through UTF-8, as a bound value reaches the like function.
    std::u32string pattern;
    LikePattern::decodeUtf8(view(containsPattern(value).toUtf8()), pattern, false);
    return LikePattern(pattern);
}

QByteArray foldedUtf8(const QString& text) {
    std::string folded;
    LikePattern::foldUtf8(view(text.toUtf8()), folded);
    return QByteArray(folded.data(), static_cast<qsizetype>(folded.size()));
}

QList<LikePattern> wordPatterns(const WordForms& word) {
    QList<LikePattern> patterns{containsLikePattern(word.corrected)};
    if (word.typed != word.corrected) {
        patterns.append(containsLikePattern(word.typed));
    }
    return patterns;
}

// False for an empty list, so a search without words finds nothing and an empty set of exclusions
// drops nothing.
bool likeAny(const QList<LikePattern>& patterns, const RecognitionRow& row) {
    return std::any_of(patterns.cbegin(), patterns.cend(), [&](const LikePattern& pattern) {
        return pattern.matchesFoldedUtf8(view(row.expFolded));
    });
}

bool StatementRecognitionRows::anyHolds(const WordForms& word) {
    // Existence only: the first matching row answers.
    query_.setSql(
        QStringLiteral("select 1 from %1 where Exp LIKE :c or Exp LIKE :w limit 1").arg(table_));
    query_.bindValue(QStringLiteral(":c"), containsPattern(word.corrected));
    query_.bindValue(QStringLiteral(":w"), containsPattern(word.typed));
    query_.open();
    return query_.recordCount() > 0;
}

// A row holding both forms counts once, since one condition joins them, as the single test per row
// does for kept rows.
qsizetype StatementRecognitionRows::countHolding(const WordForms& word) {
    query_.setSql(QStringLiteral("select count(*) as n from %1 where Exp LIKE :c or Exp LIKE :w")
                      .arg(table_));
    query_.bindValue(QStringLiteral(":c"), containsPattern(word.corrected));
    query_.bindValue(QStringLiteral(":w"), containsPattern(word.typed));
    query_.open();
    return query_.eof() ? 0 : query_.fieldText(QStringLiteral("n")).toLongLong();
}

qsizetype StatementRecognitionRows::rowCount() {
    // The same condition as in readRecognitionRows, so a word's rarity is weighed against the same
    // total from either source.
    query_.setSql(QStringLiteral("select count(*) as n from %1 where Exp is not null").arg(table_));
    query_.open();
    return query_.eof() ? 0 : query_.fieldText(QStringLiteral("n")).toLongLong();
}

QList<RecognitionRow> StatementRecognitionRows::holdingEvery(const QList<WordForms>& words) {
    return select(words, QStringLiteral(" and "));
}

QList<RecognitionRow> StatementRecognitionRows::holdingAny(const QList<WordForms>& words) {
    return select(words, QStringLiteral(" or "));
}

QList<RecognitionRow> StatementRecognitionRows::select(const QList<WordForms>& words,
                                                       const QString& joiner) {
    if (words.isEmpty()) {
        return {};
    }
    QStringList typed;
    QHash<QString, QString> corrections;
    for (const WordForms& word : words) {
        typed.append(word.typed);
        corrections.insert(word.typed, word.corrected);
    }
    const WordClauses clauses = everyWordClauses(
        QStringLiteral("Exp"), typed, [&](const QString& w) { return corrections.value(w); },
        joiner);
    // One arg call fills both places in a single pass, so a percent sign and digit inside the
    // clauses are not taken for a place to fill.
    query_.setSql(QStringLiteral("select S, Exp, Sup from %1 where %2").arg(table_, clauses.sql));
    bindValues(query_, clauses.values);
    query_.open();
    QList<RecognitionRow> rows;
    for (query_.first(); !query_.eof(); query_.next()) {
        rows.append(recognitionRow(query_.fieldText(QStringLiteral("S")),
                                   query_.fieldText(QStringLiteral("Exp")),
                                   query_.fieldText(QStringLiteral("Sup"))));
    }
    return rows;
}

QList<KeptRecognitionRow> readRecognitionRows(KbQuery& query, const QString& table) {
    // A row without search words is never matched nor adds to the vocabulary.
    query.setSql(
        QStringLiteral("select S, Exp, Sup, X, A from %1 where Exp is not null").arg(table));
    QList<KeptRecognitionRow> rows;
    query.stream([&](const KbRow& row) {
        const auto optionalText = [&](int column) -> std::optional<QString> {
            const QVariant value = row.value(column);
            // NULL stays distinct from an empty column: an empty one sets no limit on patients,
            // while NULL equals neither that nor the patient's value and admits none.
            return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
        };
        // The numbers follow the order of the select list: 0 to 2 are S, Exp and Sup, 3 and 4 the
        // X and A kept as sex and bands.
        rows.append({recognitionRow(row.text(0), row.text(1), row.text(2)), optionalText(3),
                     optionalText(4)});
    });
    return rows;
}

bool KeptRecognitionRows::anyHolds(const WordForms& word) {
    const QList<LikePattern> patterns = wordPatterns(word);
    return std::any_of(rows_.cbegin(), rows_.cend(),
                       [&](const KeptRecognitionRow& kept) { return likeAny(patterns, kept.row); });
}

qsizetype KeptRecognitionRows::countHolding(const WordForms& word) {
    const QList<LikePattern> patterns = wordPatterns(word);
    return std::count_if(rows_.cbegin(), rows_.cend(), [&](const KeptRecognitionRow& kept) {
        return likeAny(patterns, kept.row);
    });
}

QList<RecognitionRow> KeptRecognitionRows::holdingEvery(const QList<WordForms>& words) {
    // all_of over no patterns is true, so without this test an empty list of words would select
    // the whole table.
    if (words.isEmpty()) {
        return {};
    }
    // One list per word: either form in a list is enough, but each list must match. For "urine"
    // and "rouge", a row holding only "urine" fails on the second list.
    QList<QList<LikePattern>> patterns;
    for (const WordForms& word : words) {
        patterns.append(wordPatterns(word));
    }
    QList<RecognitionRow> rows;
    for (const KeptRecognitionRow& kept : rows_) {
        if (std::all_of(patterns.cbegin(), patterns.cend(),
                        [&](const QList<LikePattern>& word) { return likeAny(word, kept.row); })) {
            rows.append(kept.row);
        }
    }
    return rows;
}

QList<RecognitionRow> KeptRecognitionRows::holdingAny(const QList<WordForms>& words) {
    // One flat list, since a single form of a single word is enough; a row holding several is
    // still added once.
    QList<LikePattern> patterns;
    for (const WordForms& word : words) {
        patterns.append(wordPatterns(word));
    }
    QList<RecognitionRow> rows;
    for (const KeptRecognitionRow& kept : rows_) {
        if (likeAny(patterns, kept.row)) {
            rows.append(kept.row);
        }
    }
    return rows;
}

} // namespace symptora
