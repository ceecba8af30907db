// The recognition on the vocabulary rows read once gives, on the shipped knowledge base,
// exactly what reading them by statements at each call gives.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/sign_recognition.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

// Phrases made of the table's own search words: whole, cut to two words with a letter
// dropped (a slip the correction mends), and followed by a qualifier no row holds with them
// (the closest-rows fallback). Rows for one sex or band give slips only, which only their
// patients' vocabulary corrects.
QStringList phrasesOf(KbQuery& query, const QString& table) {
    constexpr int kEveryNthRow = 100;
    constexpr int kEveryNthRestrictedRow = 3;
    query.setSql(QStringLiteral("select Exp, X, A from %1").arg(table));
    query.open();
    QStringList phrases;
    int row = 0;
    int restrictedRow = 0;
    for (query.first(); !query.eof(); query.next(), ++row) {
        const bool restricted = !query.fieldText(QStringLiteral("X")).isEmpty() ||
                                !query.fieldText(QStringLiteral("A")).isEmpty();
        const bool sampled = row % kEveryNthRow == 0;
        const bool restrictedSampled = restricted && restrictedRow++ % kEveryNthRestrictedRow == 0;
        const QString exp = query.fieldText(QStringLiteral("Exp"));
        QStringList words = exp.split(u' ', Qt::SkipEmptyParts).mid(0, 2);
        if (words.isEmpty() || !(sampled || restrictedSampled)) {
            continue;
        }
        words.first().remove(words.first().size() / 2, 1);
        phrases.append(words.join(u' '));
        if (sampled) {
            phrases.append(exp);
            phrases.append(exp.section(u' ', 0, 0) + QStringLiteral(" plus fréquente la nuit"));
        }
    }
    return phrases;
}

TEST(ShippedRecognition, theRowsReadOnceGiveWhatEachRecognitionReads) {
    KbConnection connection(test::shippedKbPath());
    KbQuery query(connection);
    const QList<PatientContext> patients = {{QStringLiteral("f"), QString()},
                                            {QStringLiteral("h"), QStringLiteral("3")},
                                            {QStringLiteral("f"), QStringLiteral("1")}};
    for (const QString& table : {QStringLiteral("SC"), QStringLiteral("EC")}) {
        QStringList phrases = phrasesOf(query, table);
        ASSERT_GT(phrases.size(), 10) << table.toStdString();
        phrases << QStringLiteral("douleur thoracique brutale essouflement")
                << QStringLiteral("mal au ventre") << QStringLiteral("Fièvre élevée")
                << QStringLiteral("le la de") << QStringLiteral("xyz");
        RecognitionVocabulary kept;
        int found = 0;
        for (const PatientContext& patient : patients) {
            for (const QString& phrase : phrases) {
                const QStringList cold = RechercheSC(query, table, phrase, patient);
                found += cold.isEmpty() ? 0 : 1;
                EXPECT_EQ(RechercheSC(query, table, phrase, patient, kept), cold)
                    << table.toStdString() << " \"" << phrase.toStdString() << "\" "
                    << patient.sex.toStdString() << patient.band.toStdString();
            }
        }
        // Most phrases find something: the comparison is not between empty lists.
        EXPECT_GT(found, phrases.size()) << table.toStdString();
    }
}

} // namespace
