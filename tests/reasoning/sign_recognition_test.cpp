#include "core/kb_query.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/sign_recognition.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

struct NormalisationCase {
    const char* phrase;
    QStringList words;
};

class Normalisation : public testing::TestWithParam<NormalisationCase> {};

TEST_P(Normalisation, foldsOnlyWhatTheRecognitionKnows) {
    EXPECT_EQ(normalizePhrase(QString::fromUtf8(GetParam().phrase)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, Normalisation,
    testing::Values(
        NormalisationCase{"Vitamine B 2", {QStringLiteral("vitamine"), QStringLiteral("b2")}},
        NormalisationCase{"Grade 2", {QStringLiteral("grade")}},
        NormalisationCase{"T1", {QStringLiteral("t")}},
        NormalisationCase{"Fièvre", {QStringLiteral("fievre")}},
        NormalisationCase{"Élévation", {QStringLiteral("Élevation")}},
        NormalisationCase{"Œil rouge, cœur, ténia, Noël",
                          {QStringLiteral("oeil"), QStringLiteral("rouge"), QStringLiteral("coeur"),
                           QStringLiteral("tenia"), QStringLiteral("noel")}},
        NormalisationCase{"l'ictère (jaune), ça gratte!",
                          {QStringLiteral("l"), QStringLiteral("ictere"), QStringLiteral("jaune"),
                           QStringLiteral("ca"), QStringLiteral("gratte")}},
        NormalisationCase{"  ", {}}));

class Recognition : public testing::Test {
protected:
    void SetUp() override {
        execStatement(
            kb.connection(),
            QStringLiteral("INSERT INTO SC (S, X, A, Exp, Sup) VALUES "
                           "('Toux', '', '', 'toux tousse', 'seche grasse'), "
                           "('Toux sèche', '', '', 'toux seche', ''), "
                           "('Toux grasse', '', '', 'toux grasse crachats', ''), "
                           "('Fièvre', '', '', 'fievre temperature', ''), "
                           "('Pleurs inconsolables', '', '1', 'pleurs inconsolable', ''), "
                           "('Métrorragies', 'f', '', 'metrorragies saignement', ''), "
                           "('Pollakiurie', '', '', 'pollakiurie mictions frequentes', ''), "
                           "('Douleur thoracique', '', '', 'douleur thoracique poitrine', ''), "
                           "('Céphalée intense', '', '', 'cephalee intense', ''), "
                           "('Mal de gorge', '', '', 'mal gorge', ''), "
                           "('Dos rond', '', '', 'dos cyphose', '')"));
        setStopWords(QStringLiteral(" le la de du une "));
    }

    void setStopWords(const QString& value) {
        execStatement(kb.connection(), QStringLiteral("UPDATE Prm SET V = :v WHERE T = 'MS'"),
                      {{QStringLiteral(":v"), value}});
    }

    QStringList recognise(const QString& phrase, const QString& sex = QStringLiteral("f"),
                          const QString& band = QString()) {
        KbQuery query(kb.connection());
        return RechercheSC(query, QStringLiteral("SC"), phrase, {sex, band});
    }

    test::TempKb kb;
};

TEST_F(Recognition, findsSignsDespiteTyposAccentsAndFillerWords) {
    EXPECT_EQ(recognise(QStringLiteral("de la Fièvre")), QStringList{QStringLiteral("Fièvre")});
    EXPECT_EQ(recognise(QStringLiteral("une fivre")), QStringList{QStringLiteral("Fièvre")});
    EXPECT_EQ(recognise(QStringLiteral("toux sèche")), QStringList{QStringLiteral("Toux sèche")});
}

TEST_F(Recognition, nothingIsFoundForUnknownWordsOrStopWordsOnly) {
    EXPECT_TRUE(recognise(QStringLiteral("xyz xyz")).isEmpty());
    EXPECT_TRUE(recognise(QStringLiteral("le la de")).isEmpty());
    EXPECT_EQ(recognise(QStringLiteral("xyz fievre")), QStringList{QStringLiteral("Fièvre")});
}

TEST_F(Recognition, exclusionWordsKeepTheGenericSignApartFromItsSpecificOnes) {
    // "toux" alone selects the three coughs; the generic one's Sup words drop the specific two.
    EXPECT_EQ(recognise(QStringLiteral("toux")), QStringList{QStringLiteral("Toux")});
    EXPECT_EQ(recognise(QStringLiteral("toux grasse")), QStringList{QStringLiteral("Toux grasse")});
}

TEST_F(Recognition, thePatientNarrowsSpellingCorrectionNotTheCandidates) {
    // Typed correctly, a child's sign is offered even with the band unspecified...
    EXPECT_EQ(recognise(QStringLiteral("pleurs")),
              QStringList{QStringLiteral("Pleurs inconsolables")});
    // ...but a misspelling is only corrected from the vocabulary of the patient's band.
    EXPECT_TRUE(recognise(QStringLiteral("inconsolabel")).isEmpty());
    EXPECT_EQ(recognise(QStringLiteral("inconsolabel"), QStringLiteral("f"), QStringLiteral("1")),
              QStringList{QStringLiteral("Pleurs inconsolables")});
    EXPECT_TRUE(recognise(QStringLiteral("metroragies"), QStringLiteral("h")).isEmpty());
    EXPECT_EQ(recognise(QStringLiteral("metroragies"), QStringLiteral("f")),
              QStringList{QStringLiteral("Métrorragies")});
}

TEST_F(Recognition, aStopWordIsOnlyRecognisedBetweenTwoBlanks) {
    setStopWords(QStringLiteral("fievre de toux"));
    // "fievre" opens the value and "toux" closes it without a blank: neither is a stop word.
    EXPECT_EQ(recognise(QStringLiteral("fievre")), QStringList{QStringLiteral("Fièvre")});
    EXPECT_EQ(recognise(QStringLiteral("toux seche")), QStringList{QStringLiteral("Toux sèche")});
    EXPECT_EQ(recognise(QStringLiteral("de fievre")), QStringList{QStringLiteral("Fièvre")});
}

TEST_F(Recognition, quotesAndWildcardsInThePhraseAreOnlyText) {
    // Spliced into the statement, either phrase would select every row.
    EXPECT_EQ(recognise(QStringLiteral("toux' OR 1=1 --")), QStringList{QStringLiteral("Toux")});
    EXPECT_TRUE(recognise(QStringLiteral("%_% '\"")).isEmpty());
}

TEST_F(Recognition, aPhraseNoRowMatchesWhollyOffersTheRowsMatchingMostOfIt) {
    const struct {
        const char* phrase;
        QStringList candidates;
    } cases[] = {
        // "frequente" is a word of the base, so it is kept, and no row holds both words; the
        // cough comes before the row matching only the qualifier, and the generic cough's
        // exclusion words drop the dry and the wet one as they do for a full match.
        {"toux plus fréquente", {QStringLiteral("Toux"), QStringLiteral("Pollakiurie")}},
        // Two words beat one.
        {"douleur thoracique cephalee",
         {QStringLiteral("Douleur thoracique"), QStringLiteral("Céphalée intense")}},
        // A qualifier that no row holding the other words holds is dropped before the match.
        {"douleur thoracique intense", {QStringLiteral("Douleur thoracique")}},
        {"cephalee intense", {QStringLiteral("Céphalée intense")}},
        // Short words alone are too common to offer anything.
        {"mal dos", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recognise(QString::fromUtf8(c.phrase)), c.candidates) << c.phrase;
    }
    KbQuery query(kb.connection());
    EXPECT_TRUE(RechercheSC(query, QStringLiteral("SC"), QStringLiteral("toux plus fréquente"),
                            {QStringLiteral("f"), QString()}, RecognitionReach::EveryWord)
                    .isEmpty());
}

TEST_F(Recognition, onlyThePhrasesFirstThirtyWordsAreRead) {
    // A thousand words made a statement the engine refused; the words past the bound are
    // left out, so that what they say changes nothing.
    QString within = QStringLiteral("toux");
    for (int i = 0; i < 28; ++i) {
        within += QStringLiteral(" de");
    }
    within += QStringLiteral(" seche");
    QString beyond = within;
    for (int i = 0; i < 1000; ++i) {
        beyond += QStringLiteral(" grasse");
    }
    RecognitionVocabulary kept;
    for (const QString& phrase : {within, beyond}) {
        KbQuery query(kb.connection());
        EXPECT_EQ(RechercheSC(query, QStringLiteral("SC"), phrase, {QStringLiteral("f"), {}}),
                  QStringList{QStringLiteral("Toux sèche")});
        EXPECT_EQ(RechercheSC(query, QStringLiteral("SC"), phrase, {QStringLiteral("f"), {}}, kept),
                  QStringList{QStringLiteral("Toux sèche")});
    }
    EXPECT_EQ(phraseTooLongMessage(1001),
              QStringLiteral("La saisie compte 1001 mots : Symptora en lit 30 au plus pour "
                             "reconnaître un signe. Décrivez-le plus brièvement."));
}

TEST(RecognitionRelevance, theNamedSignThenTheRareWordsComeFirst) {
    test::TempKb kb;
    execStatement(kb.connection(),
                  QStringLiteral("INSERT INTO SC (S, X, A, Exp, Sup) VALUES "
                                 "('Fébricule', '', '', 'febricule fievre legere', ''), "
                                 "('Fièvre', '', '', 'fievre temperature', ''), "
                                 "('Abolition des vibrations vocales', '', '', "
                                 "'abolition diminution vibrations vocales', ''), "
                                 "('Baisse de la vision', '', '', 'diminution vision', ''), "
                                 "('Faiblesse', '', '', 'diminution force', ''), "
                                 "('Anorexie', '', '', 'anorexie appetit', ''), "
                                 "('Toux', '', '', 'toux', ''), "
                                 "('Température basse', '', '', 'hypothermie temperature', '')"));
    const struct {
        const char* phrase;
        QStringList candidates;
    } cases[] = {
        // The sign the phrase names before the reading order.
        {"fièvre", {QStringLiteral("Fièvre"), QStringLiteral("Fébricule")}},
        // No row holds both words: the one held by a single row outweighs the common one;
        // among equals, the shorter name, then the reading order.
        {"diminution appetit",
         {QStringLiteral("Anorexie"), QStringLiteral("Faiblesse"),
          QStringLiteral("Abolition des vibrations vocales"),
          QStringLiteral("Baisse de la vision")}},
        // A word of the name weighs more than a search word.
        {"temperature", {QStringLiteral("Température basse"), QStringLiteral("Fièvre")}},
    };
    RecognitionVocabulary kept;
    for (const auto& c : cases) {
        KbQuery query(kb.connection());
        const QString phrase = QString::fromUtf8(c.phrase);
        EXPECT_EQ(RechercheSC(query, QStringLiteral("SC"), phrase, {QStringLiteral("f"), {}}),
                  c.candidates)
            << c.phrase;
        EXPECT_EQ(RechercheSC(query, QStringLiteral("SC"), phrase, {QStringLiteral("f"), {}}, kept),
                  c.candidates)
            << c.phrase;
    }
}

TEST_F(Recognition, aVocabularyKeptFromCallToCallAnswersAsAFreshOne) {
    RecognitionVocabulary kept;
    const struct {
        const char* phrase;
        PatientContext patient;
    } calls[] = {
        {"une fivre", {QStringLiteral("f"), QString()}},
        // The same misspelling, corrected only from the vocabulary of the patient's band: the
        // kept vocabularies are one per sex and band.
        {"inconsolabel", {QStringLiteral("f"), QString()}},
        {"inconsolabel", {QStringLiteral("f"), QStringLiteral("1")}},
        {"metroragies", {QStringLiteral("h"), QString()}},
        {"metroragies", {QStringLiteral("f"), QString()}},
        {"toux plus fréquente", {QStringLiteral("f"), QString()}},
    };
    for (const auto& call : calls) {
        KbQuery query(kb.connection());
        const QString phrase = QString::fromUtf8(call.phrase);
        EXPECT_EQ(RechercheSC(query, QStringLiteral("SC"), phrase, call.patient, kept),
                  RechercheSC(query, QStringLiteral("SC"), phrase, call.patient))
            << call.phrase << ' ' << call.patient.band.toStdString();
    }
}

} // namespace
