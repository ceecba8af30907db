#include "reasoning/sign_recognition.h"

#include "core/kb_query.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/smart_compare.h"
#include "reasoning/word_matching.h"
#include "search/reader_order.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace symptora {

namespace {

// Only the two vocabulary tables may be named: the table is part of the statement text.
QString checkedTable(const QString& table) {
    return table.compare(QStringLiteral("EC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("EC")
                                                                         : QStringLiteral("SC");
}

void removeStopWords(QStringList& words, const QString& stopText, const QStringList& prepared) {
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        const QString match = BestWordMatch(prepared, words.at(i));
        if (stopText.contains(u' ' + match + u' ')) {
            words.removeAt(i);
        }
    }
}

// A kept word of the phrase and its spelling correction; a row matches it through either.
struct WordForms {
    QString typed;
    QString corrected;
};

bool rowMatches(const QString& exp, const WordForms& word) {
    return exp.contains(word.corrected, Qt::CaseInsensitive) ||
           exp.contains(word.typed, Qt::CaseInsensitive);
}

// The rows matching the most words, when none matches them all, the finding typed first
// before its qualifiers. A row must match a word of
// four letters or more: short words ("mal", "bas") alone would offer half the table.
QStringList closestRows(KbQuery& query, const QString& table, const QList<WordForms>& words) {
    constexpr qsizetype kMeaningfulLength = 4;
    QStringList clauses;
    QHash<QString, QVariant> values;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words.at(i).typed.size() < kMeaningfulLength) {
            continue;
        }
        const QString c = QStringLiteral(":c%1").arg(i);
        const QString w = QStringLiteral(":w%1").arg(i);
        clauses.append(QStringLiteral("Exp LIKE %1 or Exp LIKE %2").arg(c, w));
        values.insert(c, containsPattern(words.at(i).corrected));
        values.insert(w, containsPattern(words.at(i).typed));
    }
    if (clauses.isEmpty()) {
        return {};
    }
    query.setSql(QStringLiteral("select S, Exp, Sup from %1 where %2")
                     .arg(table, clauses.join(QStringLiteral(" or "))));
    bindValues(query, values);
    query.open();

    struct Row {
        QString s;
        QString exp;
        QString sup;
        qsizetype hits = 0;
        qsizetype firstWord = 0; // the earliest word of the phrase it matches
    };
    QList<Row> rows;
    qsizetype bestHits = 0;
    for (query.first(); !query.eof(); query.next()) {
        Row row{query.fieldText(QStringLiteral("S")), query.fieldText(QStringLiteral("Exp")),
                query.fieldText(QStringLiteral("Sup"))};
        row.firstWord = words.size();
        for (qsizetype i = words.size() - 1; i >= 0; --i) {
            if (rowMatches(row.exp, words.at(i))) {
                ++row.hits;
                row.firstWord = i;
            }
        }
        bestHits = std::max(bestHits, row.hits);
        rows.append(std::move(row));
    }

    // The exclusion words of the best rows apply as they do to a full match.
    QStringList exclusions;
    for (const Row& row : rows) {
        if (row.hits == bestHits) {
            exclusions.append(row.sup.split(u' ', Qt::SkipEmptyParts));
        }
    }
    rows.removeIf([&](const Row& row) {
        return std::any_of(exclusions.cbegin(), exclusions.cend(), [&](const QString& word) {
            return row.exp.contains(word, Qt::CaseInsensitive);
        });
    });
    std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
        if (x.hits != y.hits) {
            return x.hits > y.hits;
        }
        // The finding comes first in a French phrase, its qualifiers after it.
        if (x.firstWord != y.firstWord) {
            return x.firstWord < y.firstWord;
        }
        return QString::compare(x.s, y.s, Qt::CaseInsensitive) < 0;
    });

    QStringList candidates;
    QSet<QString> seen;
    for (const Row& row : rows) {
        if (candidates.size() == kClosestRowsShown) {
            break;
        }
        if (!seen.contains(row.s.toCaseFolded())) {
            seen.insert(row.s.toCaseFolded());
            candidates.append(row.s);
        }
    }
    return candidates;
}

} // namespace

QStringList normalizePhrase(const QString& phrase) {
    QString text;
    text.reserve(phrase.size());
    for (const QChar c : phrase) {
        const char16_t u = c.unicode();
        text.append(u >= u'A' && u <= u'Z' ? QChar(u + 32) : c);
    }
    static const QString removed = QStringLiteral("{}[]()&_\\/-+*=:;,.?!§#%°013456789\"");
    text.removeIf([](QChar c) { return removed.contains(c); });
    text.replace(QStringLiteral("b 2"), QStringLiteral("b2"));
    if (!text.contains(QStringLiteral("b2"))) {
        text.remove(u'2');
    }
    text.replace(u'\'', u' ');
    static const QList<std::pair<QString, QChar>> folds = {
        {QStringLiteral("éèê"), u'e'}, {QStringLiteral("ç"), u'c'},
        {QStringLiteral("àâ"), u'a'},  {QStringLiteral("û"), u'u'},
        {QStringLiteral("îïÏ"), u'i'}, {QStringLiteral("ôÖö"), u'o'}};
    for (QChar& c : text) {
        for (const auto& [from, to] : folds) {
            if (from.contains(c)) {
                c = to;
            }
        }
    }
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    return text.split(whiteSpace, Qt::SkipEmptyParts);
}

QStringList RechercheSC(KbQuery& query, const QString& table_r, const QString& saisie_r,
                        const PatientContext& patient, RecognitionReach reach) {
    RecognitionVocabulary vocabulary;
    return RechercheSC(query, table_r, saisie_r, patient, vocabulary, reach);
}

QStringList RechercheSC(KbQuery& query, const QString& table_r, const QString& saisie_r,
                        const PatientContext& patient, RecognitionVocabulary& vocabulary,
                        RecognitionReach reach) {
    const QString table = checkedTable(table_r);
    QStringList words = normalizePhrase(saisie_r);
    removeStopWords(words, vocabulary.stopText(query), vocabulary.stopWords(query));

    const WordCorrection correction = [&](const QString& word) {
        return vocabulary.correction(query, table, patient, word);
    };
    dropUnmatchedWords(query, table, QStringLiteral("Exp"), words, correction);
    if (words.isEmpty()) {
        return {};
    }

    WordClauses selection = everyWordClauses(QStringLiteral("Exp"), words, correction);
    query.setSql(QStringLiteral("select S, Sup from %1 where %2").arg(table, selection.sql));
    bindValues(query, selection.values);
    query.open();
    QStringList exclusions;
    for (query.first(); !query.eof(); query.next()) {
        exclusions.append(query.fieldText(QStringLiteral("Sup")).split(u' ', Qt::SkipEmptyParts));
    }

    QString exclusion;
    for (qsizetype i = 0; i < exclusions.size(); ++i) {
        const QString s = QStringLiteral(":s%1").arg(i);
        exclusion += QStringLiteral(" and Exp NOT LIKE %1").arg(s);
        selection.values.insert(s, containsPattern(exclusions.at(i)));
    }
    query.setSql(
        QStringLiteral("select S from %1 where %2%3").arg(table, selection.sql, exclusion));
    bindValues(query, selection.values);
    query.open();
    QStringList candidates;
    QSet<QString> seen;
    for (query.first(); !query.eof(); query.next()) {
        const QString s = query.fieldText(QStringLiteral("S"));
        if (!seen.contains(s.toCaseFolded())) {
            seen.insert(s.toCaseFolded());
            candidates.append(s);
        }
    }
    sortForReader(candidates);
    if (candidates.isEmpty() && reach == RecognitionReach::ClosestRows) {
        QList<WordForms> forms;
        for (const QString& word : words) {
            forms.append({word, correction(word)});
        }
        return closestRows(query, table, forms);
    }
    return candidates;
}

} // namespace symptora
