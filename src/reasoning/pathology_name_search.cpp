/*
 * Finds pathologies by comparing typed words with the search expressions of Data. The text is
 * cleaned and split, stop words are taken out, words that match nothing are dropped, and one
 * select then asks for the rows matching every word left. The vocabulary object keeps the stop
 * words, the distinct words and the corrections, each filled at first need, so that later searches
 * with the same object skip those reads.
 */
#include "reasoning/pathology_name_search.h"

#include "core/kb_query.h"
#include "reasoning/smart_compare.h"
#include "reasoning/word_matching.h"

#include <QRegularExpression>

namespace symptora {

QStringList nameSearchWords(const QString& RTexte) {
    static const QString blanked = QStringLiteral("-,;:.?!+");
    QString text;
    text.reserve(RTexte.size());
    for (const QChar c : RTexte) {
        const char16_t u = c.unicode();
        if (blanked.contains(c)) {
            text.append(u' ');
        } else {
            text.append(u >= u'A' && u <= u'Z' ? QChar(u + 32) : c);
        }
    }
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    QStringList words = text.split(whiteSpace, Qt::SkipEmptyParts);
    for (QString& word : words) {
        // The apostrophe is not among the blanked characters, so "l'abcès" arrives here whole and
        // loses its "l'".
        if (word.size() >= 2 && word.at(1) == u'\'') {
            word.remove(0, 2);
        }
        // The search words are written without accents: "abcès" finds "abces".
        word = foldAccents(word);
    }
    return words;
}

// The reference stays valid as long as the vocabulary object does. An absent row is kept as an
// empty list and not asked for again.
const QStringList& NameSearchVocabulary::stopWords(KbQuery& query) {
    if (!stopWords_) {
        query.setSql(QStringLiteral("select V from Prm where T = 'MS'"));
        query.open();
        const QString text = query.eof() ? QString() : query.fieldText(QStringLiteral("V"));
        static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
        stopWords_ = text.split(whiteSpace, Qt::SkipEmptyParts);
    }
    return *stopWords_;
}

// Until the distinct words are loaded, a call for a new word replaces the statement held by query,
// so the caller must not be reading a result from it.
QString NameSearchVocabulary::correction(KbQuery& query, const QString& word) {
    const auto found = corrections_.constFind(word);
    if (found != corrections_.cend()) {
        return found.value();
    }
    if (!distinct_) {
        query.setSql(QStringLiteral("select RP from Data"));
        query.open();
        QString text;
        for (query.first(); !query.eof(); query.next()) {
            text += u' ' + query.fieldText(QStringLiteral("RP"));
        }
        distinct_ = distinctSortedWords(text);
    }
    return *corrections_.insert(word, BestWordMatch(*distinct_, word));
}

// The vocabulary lives for this call only, so nothing read here is kept for the next search.
QStringList RechercheP(KbQuery& query, const QString& RTexte) {
    NameSearchVocabulary vocabulary;
    return RechercheP(query, RTexte, vocabulary);
}

QStringList RechercheP(KbQuery& query, const QString& RTexte, NameSearchVocabulary& vocabulary) {
    QStringList words = nameSearchWords(RTexte);
    const QStringList& stopWords = vocabulary.stopWords(query);
    for (qsizetype s = stopWords.size() - 1; s >= 0; --s) {
        words.removeIf([&](const QString& word) {
            return word.compare(stopWords.at(s), Qt::CaseInsensitive) == 0;
        });
    }

    // From the last word to the first, a word that no search expression holds under either
    // spelling goes, with its repetitions.
    const WordCorrection correction = [&](const QString& word) {
        return vocabulary.correction(query, word);
    };
    dropUnmatchedWords(query, QStringLiteral("Data"), QStringLiteral("RP"), words, correction);
    if (words.isEmpty()) {
        return {};
    }

    // Built before setSql, because correction may run its own select on the same query.
    const WordClauses selection = everyWordClauses(QStringLiteral("RP"), words, correction);
    // Table order, whatever index the engine would walk.
    query.setSql(QStringLiteral("select P from Data where ") + selection.sql +
                 QStringLiteral(" order by rowid"));
    bindValues(query, selection.values);
    query.open();
    QStringList names;
    names.reserve(query.recordCount());
    for (query.first(); !query.eof(); query.next()) {
        names.append(query.fieldText(QStringLiteral("P")));
    }
    return names;
}

} // namespace symptora
