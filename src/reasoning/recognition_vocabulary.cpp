#include "reasoning/recognition_vocabulary.h"

#include "core/kb_query.h"
#include "reasoning/smart_compare.h"

namespace symptora {

const QString& RecognitionVocabulary::stopText(KbQuery& query) {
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

RecognitionVocabulary::Words& RecognitionVocabulary::words(KbQuery& query, const QString& table,
                                                           const PatientContext& patient) {
    const QString key = table + u'\t' + patient.sex + u'\t' + patient.band;
    auto found = vocabularies_.find(key);
    if (found != vocabularies_.end()) {
        return found.value();
    }
    // The table name comes from the caller's checked choice of the two vocabularies.
    query.setSql(QStringLiteral("select Exp from %1 where (X = '' or X = :sex) and "
                                "(A = '' or A = :band)")
                     .arg(table));
    query.bindValue(QStringLiteral(":sex"), patient.sex);
    query.bindValue(QStringLiteral(":band"), patient.band);
    query.open();
    QString text;
    for (query.first(); !query.eof(); query.next()) {
        text += u' ' + query.fieldText(QStringLiteral("Exp"));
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
