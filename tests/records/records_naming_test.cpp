/*
 * Checks that patientNameForSheet capitalises a typed name, with a fallback for an empty one, and
 * that sheetNameOf recovers the name from a label with a bracketed date.
 */
#include "records/patient_name.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

TEST(PatientName, upperCasesOnlyAPlainFirstLetter) {
    // An accented first letter keeps its case, and a leading blank is neither trimmed nor skipped.
    const std::pair<QString, QString> cases[] = {
        {QString(), u"Sans nom"_s}, {u"dupont"_s, u"Dupont"_s}, {u"zoé"_s, u"Zoé"_s},
        {u"éric"_s, u"éric"_s},     {u"Émile"_s, u"Émile"_s},   {u"1 rue"_s, u"1 rue"_s},
        {u" jean"_s, u" jean"_s},   {u"a"_s, u"A"_s},           {u"dUPONT"_s, u"DUPONT"_s},
    };
    for (const auto& [typed, kept] : cases) {
        EXPECT_EQ(patientNameForSheet(typed), kept) << typed.toStdString();
    }
}

TEST(PatientName, isTheLabelUpToItsFirstBracket) {
    EXPECT_EQ(sheetNameOf(u"Dupont   [05/03/2025  09:04:07]"_s), u"Dupont"_s);
    EXPECT_EQ(sheetNameOf(u"A   [b]   [05/03/2025  09:04:07]"_s), u"A"_s);
    EXPECT_EQ(sheetNameOf(u"Sans crochet"_s), u"Sans crochet"_s);
}

} // namespace
