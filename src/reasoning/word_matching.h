// Typed words looked for in a text column, each found as typed or as its spelling correction:
// what the phrase recognition and the pathology name search share.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace symptora {

class KbQuery;

using WordCorrection = std::function<QString(const QString&)>;

// text lower-cased, every accent and the ligatures œ and æ folded ("Œdème" -> "oedeme"): how
// the search words of the knowledge base are written.
QString foldAccents(const QString& text);

// The LIKE pattern of a text containing value.
QString containsPattern(const QString& value);

// Removes from words (every copy), last word first, each word that no row of table holds in
// column, as typed or corrected. Table and column are the program's own names, never typed.
void dropUnmatchedWords(KbQuery& query, const QString& table, const QString& column,
                        QStringList& words, const WordCorrection& correction);

// "(column LIKE :cN or column LIKE :wN)" for each word, joined by joiner ("and" or "or"), and
// the values to bind.
struct WordClauses {
    QString sql;
    QHash<QString, QVariant> values;
};
WordClauses everyWordClauses(const QString& column, const QStringList& words,
                             const WordCorrection& correction,
                             const QString& joiner = QStringLiteral(" and "));

void bindValues(KbQuery& query, const QHash<QString, QVariant>& values);

} // namespace symptora
