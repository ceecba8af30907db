/*
 * Checks stored settings, read and written by key with readPrm and writePrm, and the label given
 * to a sheet. Ending a session must empty the patient's keys and leave other settings alone.
 */
#include "core/kb_query.h"
#include "core/prm_settings.h"
#include "core/session_cleanup.h"
#include "core/sheet_label.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

TEST(SessionCleanup, emptiesThePatientKeysOnly) {
    test::TempKb kb;
    KbQuery query(kb.connection());
    writePrm(query, QStringLiteral("Nom"), QStringLiteral("Dupont"));
    writePrm(query, QStringLiteral("Sexe"), QStringLiteral("h"));
    writePrm(query, QStringLiteral("Age"), QStringLiteral("3"));
    writePrm(query, QStringLiteral("PX_EXE_Path"), QStringLiteral("C:/Praxilo/px.exe"));

    clearPatientContextKeys(query);

    for (const char* key : {"Nom", "Sexe", "Age"}) {
        EXPECT_EQ(readPrm(query, QString::fromLatin1(key)), QString()) << key;
    }
    EXPECT_EQ(readPrm(query, QStringLiteral("PX_EXE_Path")), QStringLiteral("C:/Praxilo/px.exe"));
}

TEST(PrmSettings, aKeyWithoutRowIsNeitherReadNorAdded) {
    test::TempKb kb;
    KbQuery query(kb.connection());

    // writePrm changes existing rows only: for an unknown key it returns false, and the read after
    // it still gives an empty text.
    EXPECT_FALSE(writePrm(query, QStringLiteral("Inconnue"), QStringLiteral("v")));
    EXPECT_EQ(readPrm(query, QStringLiteral("Inconnue")), QString());
}

TEST(SheetLabel, joinsNameDateAndTimeWithTheFixedSeparators) {
    const QDateTime started(QDate(2025, 3, 5), QTime(9, 4, 7));
    // The day comes first and single digits are padded, so 5 March at 9:04:07 gives "05/03/2025
    // 09:04:07", with three spaces before the bracket and two before the time.
    EXPECT_EQ(sheetLabel(QStringLiteral("Sans nom"), started),
              QStringLiteral("Sans nom   [05/03/2025  09:04:07]"));
}

} // namespace
