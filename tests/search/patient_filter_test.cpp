/*
 * Tests the filter that removes from a list of signs those that do not fit a patient's sex or age
 * band, as restricted by the SC rows of a small knowledge base. The first test takes the band rule
 * alone; the second runs the filter over one offered list for several patients.
 */
#include "search/patient_filter.h"
#include "search_fixture.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

TEST(AgeBandAllowed, acceptsAnUnspecifiedBandOrOneListedInTheRestriction) {
    EXPECT_TRUE(AgeBandAllowed(QString(), QString()));
    EXPECT_TRUE(AgeBandAllowed(QString(), u"3"_s));
    EXPECT_TRUE(AgeBandAllowed(u"2"_s, u"12"_s));
    EXPECT_FALSE(AgeBandAllowed(u"3"_s, u"12"_s));
    // Here an empty restriction lists no band, so band 1 is refused, while the filter below lets
    // an empty one pass.
    EXPECT_FALSE(AgeBandAllowed(u"1"_s, QString()));
}

TEST(FilterSignsForPatient, removesSignsRestrictedToTheOtherSexOrToOtherBands) {
    // A missing restriction (SQL NULL) and an empty one both pass every band.
    SearchKb kb({}, {
                        {u"Dysurie"_s, u"h"_s, QVariant()},
                        {u"Ménarche"_s, u"f"_s, u"12"_s},
                        {u"Bouffées de chaleur"_s, QVariant(), u"3"_s},
                        {u"Toux"_s, u""_s, u""_s},
                        {u"Fièvre"_s, QVariant(), QVariant()},
                    });
    // The lower-case entry differs in case from its row yet falls under its restriction; Otalgie
    // has no row and is kept.
    const QStringList offered{u"bouffées de chaleur"_s,
                              u"Dysurie"_s,
                              u"Fièvre"_s,
                              u"Ménarche"_s,
                              u"Otalgie"_s,
                              u"Toux"_s};
    struct Case {
        PatientContext patient;
        QStringList kept;
    };
    // An empty band leaves age out: f alone keeps signs of bands 12 and 3.
    const Case cases[] = {
        {{u"f"_s, QString()},
         {u"bouffées de chaleur"_s, u"Fièvre"_s, u"Ménarche"_s, u"Otalgie"_s, u"Toux"_s}},
        {{u"h"_s, QString()},
         {u"bouffées de chaleur"_s, u"Dysurie"_s, u"Fièvre"_s, u"Otalgie"_s, u"Toux"_s}},
        {{u"f"_s, u"1"_s}, {u"Fièvre"_s, u"Ménarche"_s, u"Otalgie"_s, u"Toux"_s}},
        {{u"h"_s, u"3"_s},
         {u"bouffées de chaleur"_s, u"Dysurie"_s, u"Fièvre"_s, u"Otalgie"_s, u"Toux"_s}},
    };
    for (const Case& c : cases) {
        QStringList signs = offered;
        FilterSignsForPatient(kb.query(), signs, c.patient);
        EXPECT_EQ(signs, c.kept) << c.patient.sex.toStdString() << c.patient.band.toStdString();
    }
}

} // namespace
