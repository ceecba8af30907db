// What the recognition derives from the knowledge base's vocabulary, kept for a run: the stop
// words, the rows of each vocabulary table, the distinct words of each vocabulary and the
// spelling corrections already made. The knowledge-base tables do not change while the program
// runs, and reading and splitting the vocabulary is most of a recognition's cost. One instance
// serves one knowledge-base file.
#pragma once

#include "reasoning/measure_reading.h"
#include "reasoning/recognition_rows.h"
#include "search/patient_context.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace symptora {

class KbQuery;

class RecognitionVocabulary {
public:
    // The Prm "MS" value, as stored.
    const QString& stopText(KbQuery& query);
    // The stop words prepared for BestWordMatch.
    const QStringList& stopWords(KbQuery& query);
    // The rows of table ("SC" or "EC") with search words, in table order.
    const QList<KeptRecognitionRow>& rows(KbQuery& query, const QString& table);
    // The ranges of the measures typed with a value.
    const QList<MeasureRange>& measures(KbQuery& query);
    // The word of table's vocabulary for the patient that is closest to word (or word itself).
    QString correction(KbQuery& query, const QString& table, const PatientContext& patient,
                       const QString& word);

private:
    struct Words {
        QStringList distinct;
        QHash<QString, QString> corrections;
    };
    Words& words(KbQuery& query, const QString& table, const PatientContext& patient);

    std::optional<QString> stopText_;
    QStringList stopWords_;
    // Keyed by table, sex and band: the rows they admit make the vocabulary.
    QHash<QString, Words> vocabularies_;
    QHash<QString, QList<KeptRecognitionRow>> rows_;
    std::optional<QList<MeasureRange>> measures_;
};

} // namespace symptora
