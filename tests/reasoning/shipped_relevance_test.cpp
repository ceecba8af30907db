// Phrases of everyday practice on the shipped knowledge base: the sign the physician means
// comes first, so that Enter takes it.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/sign_recognition.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

class ShippedRelevance : public testing::Test {
protected:
    ShippedRelevance() : connection(test::shippedKbPath()), query(connection) {}

    RankedRecognition recognise(const QString& phrase, const QString& table = u"SC"_s,
                                const QString& band = {}) {
        return rankedRecognition(query, table, phrase, {u"f"_s, band}, vocabulary);
    }

    KbConnection connection;
    KbQuery query;
    RecognitionVocabulary vocabulary;
};

TEST_F(ShippedRelevance, theSignMeantComesFirst) {
    struct Case {
        QString phrase;
        QString first;
        QString table = u"SC"_s;
    };
    const Case cases[] = {
        // The sign named by the phrase before those that only mention its words.
        {u"fièvre"_s, u"Fièvre"_s},
        {u"nourrisson"_s, u"Nourrisson"_s},
        {u"grossesse"_s, u"Grossesse"_s},
        // The rare word that carries the meaning outweighs the common one.
        {u"diminution de l'appétit"_s, u"Anorexie"_s},
        {u"HTA"_s, u"Pression artérielle élevée"_s},
        // Ligatures folded as the search words write them.
        {u"œil rouge"_s, u"Rougeur conjonctivale"_s},
        {u"urine souvent"_s, u"Pollakiurie"_s},
        // The value typed chooses the sign.
        {u"fièvre 39,5"_s, u"Fièvre élevée"_s},
        {u"T° 38.2"_s, u"Fièvre"_s},
        {u"IMC 15"_s, u"Maigreur"_s},
        {u"PA 180/110"_s, u"Pression artérielle élevée à 180/110 ou plus"_s},
        {u"TA 85/50"_s, u"Hypotension artérielle"_s},
        {u"SpO2 90 %"_s, u"Désaturation en oxygène"_s},
        {u"pouls 120"_s, u"Tachycardie"_s},
        {u"Hb 8"_s, u"NFS : Anémie"_s, u"EC"_s},
        {u"CRP 150"_s, u"CRP : Élevée"_s, u"EC"_s},
    };
    for (const Case& c : cases) {
        const RankedRecognition found = recognise(c.phrase, c.table);
        ASSERT_FALSE(found.candidates.isEmpty()) << c.phrase.toStdString();
        EXPECT_EQ(found.candidates.first().sign, c.first) << c.phrase.toStdString();
    }
}

TEST_F(ShippedRelevance, aNormalValueOffersNothingAndSaysSo) {
    const RankedRecognition adult = recognise(u"pouls 80"_s);
    EXPECT_TRUE(adult.normalValue);
    EXPECT_TRUE(adult.candidates.isEmpty());
    // A pulse of 120 is normal under 15.
    EXPECT_TRUE(recognise(u"pouls 120"_s, u"SC"_s, u"1"_s).normalValue);
    EXPECT_FALSE(recognise(u"pouls 120"_s, u"SC"_s, u"2"_s).normalValue);
}

} // namespace
