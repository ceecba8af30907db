/*
 * Checks three steps of a quiz case: drawing a patient, listing the pathologies that fit, and
 * reading one pathology as a case. The draw takes scripted numbers and needs no database. The
 * other tests run on a fixture that fills a temporary knowledge base before each test body and
 * reads it through one KbQuery, so the expected lists follow the rows that fillQuizKb writes,
 * order included. A patient is passed as two codes, sex "h" or "f" and band "1" to "3".
 */
#include "core/kb_query.h"
#include "testlib/quiz_kb.h"
#include "testlib/scripted_random.h"
#include "testlib/temp_kb.h"
#include "training/clinical_case.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

class ClinicalCaseTest : public testing::Test {
protected:
    // query is built while the base is still unfilled; the rows go in afterwards, in the
    // constructor body.
    ClinicalCaseTest() : query(kb.connection()) { fillQuizKb(kb.connection()); }

    // Must stay above query: members are built in declaration order and query takes the connection
    // of kb. They are destroyed in reverse, so query goes first.
    TempKb kb;
    KbQuery query;
};

TEST(DrawCasePatient, sexThenBandGiveTheSentence) {
    struct Case {
        int sex;
        int band;
        PatientContext patient;
        QString sentence;
    };
    const Case cases[] = {
        {0, 0, {u"h"_s, u"1"_s}, u"Patient de sexe Masculin avec l'âge inférieur à 15 ans"_s},
        {1, 1, {u"f"_s, u"2"_s}, u"Patiente de sexe Féminin avec l'âge entre 15 et 45 ans"_s},
        {0, 2, {u"h"_s, u"3"_s}, u"Patient de sexe Masculin avec l'âge supérieur à 45 ans"_s},
    };
    for (const Case& c : cases) {
        // One script per case, because bounds collects the limit of each draw and the last check
        // expects those of a single patient.
        ScriptedRandom random;
        random.values = {c.sex, c.band};
        const CasePatient drawn = drawCasePatient(random);
        EXPECT_EQ(drawn.context.sex, c.patient.sex);
        EXPECT_EQ(drawn.context.band, c.patient.band);
        EXPECT_EQ(drawn.sentence, c.sentence);
        // The limits prove the order of the draws, 2 for the sex and then 3 for the band. The
        // values {1, 1} alone would look the same with the draws swapped.
        EXPECT_EQ(random.bounds, (std::deque<int>{2, 3}));
    }
}

TEST_F(ClinicalCaseTest, candidatesAreThePathologiesMarkedForBothTheSexAndTheBand) {
    struct Case {
        PatientContext patient;
        QStringList names;
    };
    const Case cases[] = {
        {{u"f"_s, u"3"_s}, {u"Cholécystite aiguë"_s, u"Cystite aiguë"_s, u"Infection urinaire"_s}},
        {{u"h"_s, u"2"_s}, {u"Infection urinaire"_s}},
        {{u"h"_s, u"1"_s}, {u"Bronchiolite"_s}},
    };
    for (const Case& c : cases) {
        // List equality is by position, so the order of the names is checked too. The streamed
        // codes name the failing patient, for example "f3".
        EXPECT_EQ(caseCandidates(query, c.patient), c.names)
            << c.patient.sex.toStdString() << c.patient.band.toStdString();
    }
}

TEST_F(ClinicalCaseTest, aCaseShowsItsSignsExamsAndAssociatedPathologiesWithoutMarks) {
    const ClinicalCase cystitis = readClinicalCase(query, u"Cystite aiguë"_s, {u"f"_s, u"2"_s});
    EXPECT_TRUE(cystitis.found);
    // Read by its exact name: "Cholécystite aiguë", first in the table, contains it.
    EXPECT_EQ(cystitis.signs, (QStringList{u"Brûlures mictionnelles"_s, u"Pollakiurie"_s}));
    EXPECT_EQ(cystitis.exams,
              (QStringList{u"ECBU : Positif"_s, u"Bandelette urinaire : Positive"_s}));
    EXPECT_EQ(cystitis.associated, QStringList{u"Grossesse"_s});
    EXPECT_EQ(associatedCaption(cystitis.associated), u"Pathologie associée"_s);

    const ClinicalCase cholecystitis =
        readClinicalCase(query, u"Cholécystite aiguë"_s, {u"h"_s, u"3"_s});
    EXPECT_EQ(cholecystitis.signs, (QStringList{u"Fièvre"_s, u"Douleur de l'hypochondre droit"_s}));
    // A first exam line "0": no exam at all.
    EXPECT_TRUE(cholecystitis.exams.isEmpty());
    // Last line first.
    EXPECT_EQ(cholecystitis.associated, (QStringList{u"Obésité"_s, u"Lithiase biliaire"_s}));
    EXPECT_EQ(associatedCaption(cholecystitis.associated), u"Pathologies associées"_s);
    // The singular is for exactly one entry: an empty list takes the plural, as two entries do.
    EXPECT_EQ(associatedCaption({}), u"Pathologies associées"_s);

    // The start of "Cystite aiguë" is not enough to find it, and a failed lookup shows in found.
    EXPECT_FALSE(readClinicalCase(query, u"Cystite"_s, {u"f"_s, u"2"_s}).found);
}

TEST_F(ClinicalCaseTest, signsOfAnotherPatientAreLeftOut) {
    struct Case {
        PatientContext patient;
        QStringList signs;
    };
    // "Leucorrhées" is a woman's sign, "Écoulement urétral" a man's, "Énurésie" one of bands 1
    // and 2; "Fièvre" and "Brûlures mictionnelles" have no restriction.
    const Case cases[] = {
        {{u"h"_s, u"2"_s},
         {u"Brûlures mictionnelles"_s, u"Écoulement urétral"_s, u"Énurésie"_s, u"Fièvre"_s}},
        {{u"f"_s, u"3"_s}, {u"Brûlures mictionnelles"_s, u"Leucorrhées"_s, u"Fièvre"_s}},
    };
    // One pathology, two patients: the man of band 2 gets "Écoulement urétral" and "Énurésie",
    // while the woman of band 3 loses both and gets "Leucorrhées".
    for (const Case& c : cases) {
        EXPECT_EQ(readClinicalCase(query, u"Infection urinaire"_s, c.patient).signs, c.signs)
            << c.patient.sex.toStdString() << c.patient.band.toStdString();
    }
    // A sign is looked up by its exact name: "Toux chronique" (over 45) is another sign.
    EXPECT_EQ(readClinicalCase(query, u"Bronchiolite"_s, {u"h"_s, u"1"_s}).signs,
              (QStringList{u"Toux"_s, u"Sibilants"_s}));
}

} // namespace
