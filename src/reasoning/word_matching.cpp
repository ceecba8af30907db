/*
 * Builds and runs the LIKE conditions that look for typed words in a column, each word being tried
 * both as typed and as corrected. Words that match no row can be dropped first, then the remaining
 * ones become clauses whose values are bound separately from the SQL text. Accent folding is
 * independent of the query.
 */
#include "reasoning/word_matching.h"

#include "core/kb_query.h"

namespace symptora {

QString containsPattern(const QString& value) {
    return u'%' + value + u'%';
}

void bindValues(KbQuery& query, const QHash<QString, QVariant>& values) {
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        query.bindValue(it.key(), it.value());
    }
}

void dropUnmatchedWords(KbQuery& query, const QString& table, const QString& column,
                        QStringList& words, const WordCorrection& correction) {
    // Existence only: the first matching row answers.
    const QString sql = QStringLiteral("select 1 from %1 where %2 LIKE :c or %2 LIKE :w limit 1")
                            .arg(table, column);
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        // removeAll can take out several copies at once and leave i past the end. With "a b a" and
        // "a" unmatched, i = 2 leaves one word, i = 1 is skipped and i = 0 tests "b".
        if (i >= words.size()) {
            continue;
        }
        const QString word = words.at(i);
        // The correction may read the vocabulary through query: it comes before the statement.
        const QString corrected = correction(word);
        query.setSql(sql);
        query.bindValue(QStringLiteral(":c"), containsPattern(corrected));
        query.bindValue(QStringLiteral(":w"), containsPattern(word));
        query.open();
        if (query.recordCount() == 0) {
            words.removeAll(word);
        }
    }
}

WordClauses everyWordClauses(const QString& column, const QStringList& words,
                             const WordCorrection& correction, const QString& joiner) {
    WordClauses result;
    QStringList clauses;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Parameters are numbered by position, so a repeated word still gets its own pair. An
        // empty list gives an empty sql and no values.
        const QString c = QStringLiteral(":c%1").arg(i);
        const QString w = QStringLiteral(":w%1").arg(i);
        clauses.append(QStringLiteral("(%1 LIKE %2 or %1 LIKE %3)").arg(column, c, w));
        result.values.insert(c, containsPattern(correction(words.at(i))));
        result.values.insert(w, containsPattern(words.at(i)));
    }
    result.sql = clauses.join(joiner);
    return result;
}

QString foldAccents(const QString& text) {
    QString lowered = text.toLower();
    // Canonical decomposition leaves ligatures whole, so they are replaced by hand, after
    // lower-casing has turned "Œ" into "œ".
    lowered.replace(u'œ', QStringLiteral("oe")).replace(u'æ', QStringLiteral("ae"));
    const QString decomposed = lowered.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        // Decomposition splits "é" into "e" and a combining accent; dropping the non-spacing marks
        // keeps the "e".
        if (c.category() != QChar::Mark_NonSpacing) {
            folded.append(c);
        }
    }
    return folded;
}

} // namespace symptora
