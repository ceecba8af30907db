#include "reasoning/sign_recognition.h"

#include "core/kb_query.h"
#include "reasoning/recognition_rows.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/smart_compare.h"
#include "search/reader_order.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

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

// The S texts of rows in their order, each once ignoring case.
QStringList distinctSigns(const QList<RecognitionRow>& rows, qsizetype most = -1) {
    QStringList signs;
    QSet<QString> seen;
    for (const RecognitionRow& row : rows) {
        if (signs.size() == most) {
            break;
        }
        const QString folded = row.s.toCaseFolded();
        if (!seen.contains(folded)) {
            seen.insert(folded);
            signs.append(row.s);
        }
    }
    return signs;
}

// The exclusion words of the rows added, each compiled once: a row holding one is dropped.
class Exclusions {
public:
    void add(const RecognitionRow& row) {
        for (const QString& word : row.sup.split(u' ', Qt::SkipEmptyParts)) {
            if (!words_.contains(word)) {
                words_.insert(word);
                patterns_.append(containsLikePattern(word));
            }
        }
    }
    bool drop(const RecognitionRow& row) const { return likeAny(patterns_, row); }

private:
    QSet<QString> words_;
    QList<LikePattern> patterns_;
};

// The rows matching the most words, when none matches them all, the finding typed first
// before its qualifiers. A row must match a word of
// four letters or more: short words ("mal", "bas") alone would offer half the table.
QStringList closestRows(RecognitionRows& source, const QList<WordForms>& words) {
    constexpr qsizetype kMeaningfulLength = 4;
    QList<WordForms> meaningful;
    for (const WordForms& word : words) {
        if (word.typed.size() >= kMeaningfulLength) {
            meaningful.append(word);
        }
    }
    if (meaningful.isEmpty()) {
        return {};
    }

    struct Row {
        RecognitionRow row;
        qsizetype hits = 0;
        qsizetype firstWord = 0; // the earliest word of the phrase it matches
    };
    QList<Row> rows;
    qsizetype bestHits = 0;
    QList<QList<LikePattern>> patterns;
    for (const WordForms& word : words) {
        patterns.append(wordPatterns(word));
    }
    for (RecognitionRow& found : source.holdingAny(meaningful)) {
        Row row{std::move(found)};
        row.firstWord = words.size();
        for (qsizetype i = words.size() - 1; i >= 0; --i) {
            if (likeAny(patterns.at(i), row.row)) {
                ++row.hits;
                row.firstWord = i;
            }
        }
        bestHits = std::max(bestHits, row.hits);
        rows.append(std::move(row));
    }

    // The exclusion words of the best rows apply as they do to a full match.
    Exclusions exclusions;
    for (const Row& row : rows) {
        if (row.hits == bestHits) {
            exclusions.add(row.row);
        }
    }
    rows.removeIf([&](const Row& row) { return exclusions.drop(row.row); });
    std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
        if (x.hits != y.hits) {
            return x.hits > y.hits;
        }
        // The finding comes first in a French phrase, its qualifiers after it.
        if (x.firstWord != y.firstWord) {
            return x.firstWord < y.firstWord;
        }
        return QString::compare(x.row.s, y.row.s, Qt::CaseInsensitive) < 0;
    });
    QList<RecognitionRow> ranked;
    for (Row& row : rows) {
        ranked.append(std::move(row.row));
    }
    return distinctSigns(ranked, kClosestRowsShown);
}

// The words the recognition reads, from the first kMostPhraseWords of the phrase.
QStringList phraseWords(const QString& phrase) {
    QStringList words = normalizePhrase(phrase);
    if (words.size() > kMostPhraseWords) {
        words.resize(kMostPhraseWords);
    }
    return words;
}

QStringList recognise(RecognitionRows& source, const QStringList& words,
                      const std::function<QString(const QString&)>& correction,
                      RecognitionReach reach) {
    // The words no row holds, as typed or corrected, are dropped.
    QList<WordForms> forms;
    for (const QString& word : words) {
        forms.append({word, correction(word)});
    }
    forms.removeIf([&](const WordForms& word) { return !source.anyHolds(word); });
    if (forms.isEmpty()) {
        return {};
    }

    QList<RecognitionRow> rows = source.holdingEvery(forms);
    // A generic row's exclusion words drop the specific rows the same words select.
    Exclusions exclusions;
    for (const RecognitionRow& row : rows) {
        exclusions.add(row);
    }
    rows.removeIf([&](const RecognitionRow& row) { return exclusions.drop(row); });
    QStringList candidates = distinctSigns(rows);
    sortForReader(candidates);
    if (candidates.isEmpty() && reach == RecognitionReach::ClosestRows) {
        return closestRows(source, forms);
    }
    return candidates;
}

} // namespace

QString phraseTooLongMessage(qsizetype wordCount) {
    return QStringLiteral("La saisie compte %1 mots : Symptora en lit %2 au plus pour reconnaître "
                          "un signe. Décrivez-le plus brièvement.")
        .arg(wordCount)
        .arg(kMostPhraseWords);
}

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
                        const PatientContext& patient, RecognitionVocabulary& vocabulary,
                        RecognitionReach reach) {
    const QString table = checkedTable(table_r);
    QStringList words = phraseWords(saisie_r);
    removeStopWords(words, vocabulary.stopText(query), vocabulary.stopWords(query));
    KeptRecognitionRows rows(vocabulary.rows(query, table));
    return recognise(
        rows, words,
        [&](const QString& word) { return vocabulary.correction(query, table, patient, word); },
        reach);
}

QStringList RechercheSC(KbQuery& query, const QString& table_r, const QString& saisie_r,
                        const PatientContext& patient, RecognitionReach reach) {
    // Every row and word read by statements: the reference the kept rows are checked against.
    const QString table = checkedTable(table_r);
    query.setSql(QStringLiteral("select * from Prm where T = 'MS'"));
    query.open();
    const QString stopText = query.eof() ? QString() : query.fieldText(QStringLiteral("V"));
    QStringList words = phraseWords(saisie_r);
    removeStopWords(words, stopText, distinctSortedWords(stopText));

    query.setSql(QStringLiteral("select Exp from %1 where (X = '' or X = :sex) and "
                                "(A = '' or A = :band)")
                     .arg(table));
    query.bindValue(QStringLiteral(":sex"), patient.sex);
    query.bindValue(QStringLiteral(":band"), patient.band);
    query.open();
    QString vocabularyText;
    for (query.first(); !query.eof(); query.next()) {
        vocabularyText += u' ' + query.fieldText(QStringLiteral("Exp"));
    }
    const QStringList vocabulary = distinctSortedWords(vocabularyText);

    StatementRecognitionRows rows(query, table);
    return recognise(
        rows, words, [&](const QString& word) { return BestWordMatch(vocabulary, word); }, reach);
}

} // namespace symptora
