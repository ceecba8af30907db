/*
 * Turns a typed phrase into an ordered list of signs or exams. The phrase is normalised, cut to a
 * length limit and freed of stop words; recognise then pairs each word with its correction, takes
 * the rows holding all the words it keeps, applies their exclusion words and ranks what is left,
 * falling back on closestRows when nothing remains and the reach allows it. withMeasure has the
 * last say, from a value read in the raw phrase. Two routes share these steps and differ in where
 * rows and corrections come from: the kept vocabulary or fresh statements.
 */
#include "reasoning/sign_recognition.h"

#include "core/kb_query.h"
#include "reasoning/filler_words.h"
#include "reasoning/recognition_relevance.h"
#include "reasoning/recognition_rows.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/smart_compare.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

namespace symptora {

namespace {

// Only the two vocabulary tables may be named: the table is part of the statement text.
QString checkedTable(const QString& table) {
    // Anything other than "EC" in either case becomes "SC": "ec" gives "EC" and an unknown name
    // gives "SC", so the caller's own text is not put in a statement.
    return table.compare(QStringLiteral("EC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("EC")
                                                                         : QStringLiteral("SC");
}

void removeStopWords(QStringList& words, const QString& stopText, const QStringList& prepared) {
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        const QString match = BestWordMatch(prepared, words.at(i));
        // The word's closest stop word is what is looked for, so a misspelt one can go too. The
        // spaces ask for a whole word, which means the stored text needs one before its first word
        // and after its last for those two to count.
        if (stopText.contains(u' ' + match + u' ')) {
            words.removeAt(i);
        }
    }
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

// The rows matching the most words, when none matches them all, most relevant first. A row
// must match a word of four letters or more: short words ("mal", "bas") alone would offer half
// the table.
QList<RankedSign> closestRows(RecognitionRows& source, const QList<WordForms>& words,
                              const QSet<QString>& stopWords) {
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

    QList<QList<LikePattern>> patterns;
    // All the words count here, short ones included, though only the longer ones select rows. For
    // "mal gorge", rows come in through "gorge", and one that also holds "mal" has 2 hits against
    // 1.
    for (const WordForms& word : words) {
        patterns.append(wordPatterns(word));
    }
    QList<RecognitionRow> rows = source.holdingAny(meaningful);
    QList<qsizetype> hits;
    qsizetype bestHits = 0;
    for (const RecognitionRow& row : rows) {
        const auto count =
            std::count_if(patterns.cbegin(), patterns.cend(),
                          [&](const QList<LikePattern>& p) { return likeAny(p, row); });
        hits.append(count);
        bestHits = std::max(bestHits, qsizetype(count));
    }

    // The exclusion words of the best rows apply as they do to a full match.
    Exclusions exclusions;
    // hits runs parallel to rows, so rows may be removed only after this loop.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (hits.at(i) == bestHits) {
            exclusions.add(rows.at(i));
        }
    }
    rows.removeIf([&](const RecognitionRow& row) { return exclusions.drop(row); });
    // Rows with fewer hits stay in the list: the count only chose whose exclusion words apply, and
    // the order comes from the ranking.
    QList<RankedSign> ranked = rankByRelevance(rows, words, source, stopWords);
    if (ranked.size() > kClosestRowsShown) {
        ranked.resize(kClosestRowsShown);
    }
    return ranked;
}

// The words the recognition reads, from the first kMostPhraseWords of the phrase.
QStringList phraseWords(const QString& phrase) {
    QStringList words = normalizePhrase(phrase);
    // The cut comes before stop words are removed, so they use up places too.
    if (words.size() > kMostPhraseWords) {
        words.resize(kMostPhraseWords);
    }
    return words;
}

RankedRecognition recognise(RecognitionRows& source, const QStringList& words,
                            const std::function<QString(const QString&)>& correction,
                            const QSet<QString>& stopWords, RecognitionReach reach) {
    // The words no row holds, as typed or corrected, are dropped.
    QList<WordForms> forms;
    for (const QString& word : words) {
        forms.append({word, correction(word)});
    }
    // A word found nowhere would leave holdingEvery with no row, so one unknown word would hide
    // what the others find.
    forms.removeIf([&](const WordForms& word) { return !source.anyHolds(word); });
    if (forms.isEmpty()) {
        return {};
    }
    dropUnneededFillers(forms, source);

    QList<RecognitionRow> rows = source.holdingEvery(forms);
    // A generic row's exclusion words drop the specific rows the same words select.
    Exclusions exclusions;
    // Every selected row gives its exclusion words before any row is dropped, so the result does
    // not depend on table order.
    for (const RecognitionRow& row : rows) {
        exclusions.add(row);
    }
    rows.removeIf([&](const RecognitionRow& row) { return exclusions.drop(row); });
    // Reached also when rows matched every word but their exclusion words dropped them all.
    if (rows.isEmpty() && reach == RecognitionReach::ClosestRows) {
        return {false, closestRows(source, forms, stopWords), false, {}};
    }
    return {true, rankByRelevance(rows, forms, source, stopWords), false, {}};
}

// A value typed with its measure chooses the sign before the words do; a normal value offers
// nothing.
RankedRecognition withMeasure(RankedRecognition found, const MeasureReading& measure) {
    switch (measure.kind) {
    case MeasureReading::Kind::None:
        return found;
    case MeasureReading::Kind::Normal:
        return {true, {}, true, {}};
    case MeasureReading::Kind::Finding:
        break;
    }
    const double top = found.candidates.isEmpty() ? 0.0 : found.candidates.first().score;
    // Taken out first, as a sign found by both the words and the value would otherwise be offered
    // twice.
    found.candidates.removeIf(
        [&](const RankedSign& candidate) { return measure.signs.contains(candidate.sign); });
    // With a first candidate at 7.5, each measured sign gets 8.5; with no candidate, 1.0.
    // Prepending from the last to the first keeps the order of measure.signs.
    for (qsizetype i = measure.signs.size() - 1; i >= 0; --i) {
        found.candidates.prepend({measure.signs.at(i), top + 1.0});
    }
    found.everyWord = true;
    found.measured = measure.signs;
    return found;
}

QSet<QString> wordSet(const QStringList& words) {
    return {words.cbegin(), words.cend()};
}

QStringList signsOf(const RankedRecognition& recognition) {
    QStringList signs;
    for (const RankedSign& candidate : recognition.candidates) {
        signs.append(candidate.sign);
    }
    return signs;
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
    // Removed, not replaced by a space: "sous-cutané" becomes one word. The digit 2 is absent from
    // the list because the next steps decide on it.
    text.removeIf([](QChar c) { return removed.contains(c); });
    text.replace(QStringLiteral("b 2"), QStringLiteral("b2"));
    // A 2 survives only in a phrase that holds "b2": "vitamine B 2" gives "vitamine b2", "2 jours"
    // gives "jours". This needs the lower case and the removals above, which also turn "B-2" into
    // "b2".
    if (!text.contains(QStringLiteral("b2"))) {
        text.remove(u'2');
    }
    // A space here, so that "l'oeil" splits into "l" and "oeil".
    text.replace(u'\'', u' ');
    static const QList<std::pair<QString, QChar>> folds = {
        {QStringLiteral("éèêë"), u'e'}, {QStringLiteral("ç"), u'c'},
        {QStringLiteral("àâ"), u'a'},   {QStringLiteral("û"), u'u'},
        {QStringLiteral("îïÏ"), u'i'},  {QStringLiteral("ôÖö"), u'o'}};
    for (QChar& c : text) {
        for (const auto& [from, to] : folds) {
            if (from.contains(c)) {
                c = to;
            }
        }
    }
    // The ligatures as the search words spell them: "œil" is found under "oeil".
    text.replace(u'œ', QStringLiteral("oe")).replace(u'Œ', QStringLiteral("oe"));
    text.replace(u'æ', QStringLiteral("ae")).replace(u'Æ', QStringLiteral("ae"));
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    return text.split(whiteSpace, Qt::SkipEmptyParts);
}

RankedRecognition rankedRecognition(KbQuery& query, const QString& table_r, const QString& saisie_r,
                                    const PatientContext& patient,
                                    RecognitionVocabulary& vocabulary, RecognitionReach reach) {
    const QString table = checkedTable(table_r);
    QStringList words = phraseWords(saisie_r);
    removeStopWords(words, vocabulary.stopText(query), vocabulary.stopWords(query));
    // rows refers to the list kept in vocabulary, without a copy. The corrections below ask for
    // the same table, already kept, so no insertion can move that list meanwhile.
    KeptRecognitionRows rows(vocabulary.rows(query, table));
    // The measure is read from the phrase as typed, since normalizePhrase strips the digits its
    // value is made of.
    return withMeasure(
        recognise(
            rows, words,
            [&](const QString& word) { return vocabulary.correction(query, table, patient, word); },
            wordSet(vocabulary.stopWords(query)), reach),
        readMeasure(saisie_r, vocabulary.measures(query), table, patient.band));
}

QStringList RechercheSC(KbQuery& query, const QString& table_r, const QString& saisie_r,
                        const PatientContext& patient, RecognitionVocabulary& vocabulary,
                        RecognitionReach reach) {
    // The flags and scores are lost here: the caller cannot tell closest rows from a full match.
    return signsOf(rankedRecognition(query, table_r, saisie_r, patient, vocabulary, reach));
}

QStringList RechercheSC(KbQuery& query, const QString& table_r, const QString& saisie_r,
                        const PatientContext& patient, RecognitionReach reach) {
    // Every row and word read by statements: the reference the kept rows are checked against.
    const QString table = checkedTable(table_r);
    query.setSql(QStringLiteral("select * from Prm where T = 'MS'"));
    query.open();
    const QString stopText = query.eof() ? QString() : query.fieldText(QStringLiteral("V"));
    QStringList words = phraseWords(saisie_r);
    const QStringList stopWords = distinctSortedWords(stopText);
    removeStopWords(words, stopText, stopWords);

    // A NULL X or A satisfies neither comparison, so such a row adds no words, as with the kept
    // rows.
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
    return signsOf(withMeasure(
        recognise(
            rows, words, [&](const QString& word) { return BestWordMatch(vocabulary, word); },
            wordSet(stopWords), reach),
        readMeasure(saisie_r, readMeasureRanges(query), table, patient.band)));
}

} // namespace symptora
