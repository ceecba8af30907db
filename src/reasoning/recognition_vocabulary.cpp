/*
 * Fills each part of the vocabulary from the knowledge base the first time it is asked for and
 * answers from memory afterwards. A correction may set off a whole chain: it needs the distinct
 * words for the patient, which are gathered from the table's rows, which are read if not yet kept.
 */
#include "reasoning/recognition_vocabulary.h"

#include "core/kb_query.h"
#include "reasoning/smart_compare.h"

namespace symptora {

const QString& RecognitionVocabulary::stopText(KbQuery& query) {
    // The optional tells a value not yet read from one read and found missing, so an absent Prm
    // row is not asked for again.
    if (!stopText_) {
        query.setSql(QStringLiteral("select * from Prm where T = 'MS'"));
        query.open();
        stopText_ = query.eof() ? QString() : query.fieldText(QStringLiteral("V"));
        stopWords_ = distinctSortedWords(*stopText_);
    }
    return *stopText_;
}

const QStringList& RecognitionVocabulary::stopWords(KbQuery& query) {
    stopText(query);
    return stopWords_;
}

const QList<KeptRecognitionRow>& RecognitionVocabulary::rows(KbQuery& query, const QString& table) {
    auto found = rows_.constFind(table);
    if (found == rows_.cend()) {
        // Inserting may move the lists already kept, so a reference returned earlier should not be
        // used after another table is added.
        found = rows_.insert(table, readRecognitionRows(query, table));
    }
    return found.value();
}

const QList<MeasureRange>& RecognitionVocabulary::measures(KbQuery& query) {
    if (!measures_) {
        measures_ = readMeasureRanges(query);
    }
    return *measures_;
}

RecognitionVocabulary::Words& RecognitionVocabulary::words(KbQuery& query, const QString& table,
                                                           const PatientContext& patient) {
    const QString key = table + u'\t' + patient.sex + u'\t' + patient.band;
    auto found = vocabularies_.find(key);
    if (found != vocabularies_.end()) {
        return found.value();
    }
    // The vocabulary is the search words of the rows the patient's sex and band admit.
    QString text;
    for (const KeptRecognitionRow& kept : rows(query, table)) {
        if ((kept.sex == QString() || kept.sex == patient.sex) &&
            (kept.bands == QString() || kept.bands == patient.band)) {
            // The space keeps one row's last word from running into the next row's first.
            text += u' ' + kept.row.exp;
        }
    }
    return *vocabularies_.insert(key, Words{distinctSortedWords(text), {}});
}

QString RecognitionVocabulary::correction(KbQuery& query, const QString& table,
                                          const PatientContext& patient, const QString& word) {
    Words& vocabulary = words(query, table, patient);
    const auto found = vocabulary.corrections.constFind(word);
    if (found != vocabulary.corrections.cend()) {
        return found.value();
    }
    return *vocabulary.corrections.insert(word, BestWordMatch(vocabulary.distinct, word));
}

} // namespace symptora
