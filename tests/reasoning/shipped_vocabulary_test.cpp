// Checks the shipped sign vocabulary against the recognition: every search word must survive
// the stop words and stay findable when typed with a slip.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/sign_recognition.h"
#include "reasoning/smart_compare.h"
#include "testlib/temp_kb.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace symptora;

namespace {

// Under the sanitizers the slip walk (thousands of recognitions) runs about a hundred times
// slower; there every tenth word is checked, which still goes through every code path.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlipSampleStride = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSlipSampleStride = 10;
#else
constexpr int kSlipSampleStride = 1;
#endif
#else
constexpr int kSlipSampleStride = 1;
#endif

struct VocabularyRow {
    QString sign;
    QStringList words;
    PatientContext patient;  // a patient the sign applies to
    bool correctable = true; // in the vocabulary of some band (not a multi-band restriction)
};

class ShippedVocabulary : public testing::Test {
protected:
    ShippedVocabulary() : connection(test::shippedKbPath()), query(connection) {
        query.setSql(QStringLiteral("select * from Prm where T = 'MS'"));
        query.open();
        stopText = query.fieldText(QStringLiteral("V"));
        query.setSql(QStringLiteral("select * from SC"));
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            const QString sex = query.fieldText(QStringLiteral("X"));
            const QString bands = query.fieldText(QStringLiteral("A"));
            rows.append({query.fieldText(QStringLiteral("S")),
                         normalizePhrase(query.fieldText(QStringLiteral("Exp"))),
                         {sex.isEmpty() ? QStringLiteral("f") : sex, bands},
                         bands.size() <= 1});
            vocabularyWords.unite(
                QSet<QString>(rows.back().words.begin(), rows.back().words.end()));
        }
    }

    bool isStopWord(const QString& word) const {
        return stopText.contains(u' ' + BestWordMatch(stopText, word) + u' ');
    }

    KbConnection connection;
    KbQuery query;
    QString stopText;
    QList<VocabularyRow> rows;
    QSet<QString> vocabularyWords;
};

TEST_F(ShippedVocabulary, noSearchWordIsSwallowedByASimilarStopWord) {
    ASSERT_FALSE(rows.isEmpty());
    const QStringList stopWords = stopText.split(u' ', Qt::SkipEmptyParts);
    for (const VocabularyRow& row : rows) {
        for (const QString& word : row.words) {
            if (!stopWords.contains(word)) {
                EXPECT_FALSE(isStopWord(word))
                    << "\"" << word.toStdString() << "\" of " << row.sign.toStdString()
                    << " is taken for the stop word \""
                    << BestWordMatch(stopText, word).toStdString() << "\"";
            }
        }
    }
}

TEST_F(ShippedVocabulary, aSlipInASearchWordStillFindsWhatTheWordFinds) {
    // Long enough words only: dropping one letter of a shorter word falls below the 35 threshold.
    constexpr int kMinimumLength = 7;
    const QStringList words(vocabularyWords.begin(), vocabularyWords.end());
    const QStringList preparedVocabulary = distinctSortedWords(words.join(u' '));
    // Qualifiers recur in hundreds of rows: each phrase is recognised once per patient.
    QHash<QString, QStringList> recognised;
    RecognitionVocabulary kept;
    auto recognise = [&](const QString& phrase, const PatientContext& patient) {
        const QString key = phrase + u'|' + patient.sex + u'|' + patient.band;
        auto found = recognised.constFind(key);
        if (found == recognised.constEnd()) {
            found = recognised.insert(
                key, RechercheSC(query, QStringLiteral("SC"), phrase, patient, kept));
        }
        return *found;
    };
    int candidate = 0;
    for (const VocabularyRow& row : rows) {
        for (const QString& word : row.words) {
            if (!row.correctable || word.size() < kMinimumLength || isStopWord(word) ||
                candidate++ % kSlipSampleStride != 0) {
                continue;
            }
            const QStringList exact = recognise(word, row.patient);
            if (!exact.contains(row.sign)) {
                continue; // the word alone leads elsewhere by design (a generic sign's exclusions)
            }
            QString slip = word;
            slip.remove(word.size() / 2, 1);
            const QString nearest = BestWordMatch(preparedVocabulary, slip);
            if (nearest != word && SmartSimilarity(nearest, slip) >= SmartSimilarity(word, slip)) {
                continue; // the slip is as close to another word: taking that one is right
            }
            EXPECT_TRUE(recognise(slip, row.patient).contains(row.sign))
                << "\"" << slip.toStdString() << "\" (from \"" << word.toStdString()
                << "\", nearest \"" << nearest.toStdString() << "\") no longer finds "
                << row.sign.toStdString();
        }
    }
}

} // namespace
