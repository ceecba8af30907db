#include "core/kb_query.h"
#include "core/prm_settings.h"
#include "core/session_cleanup.h"
#include "core/sheet_label.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

QStringList analysesLeft(KbQuery& query) {
    query.setSql(QStringLiteral("select * from diagnostics_parallele order by Analyse"));
    query.open();
    QStringList left;
    for (query.first(); !query.eof(); query.next()) {
        left.append(query.fieldText(QStringLiteral("Analyse")));
    }
    return left;
}

TEST(SessionCleanup, emptiesThePatientKeysAndDropsOnlyTemporaryAnalyses) {
    test::TempKb kb;
    KbQuery query(kb.connection());
    writePrm(query, QStringLiteral("Nom"), QStringLiteral("Dupont"));
    writePrm(query, QStringLiteral("Sexe"), QStringLiteral("h"));
    writePrm(query, QStringLiteral("Age"), QStringLiteral("3"));
    writePrm(query, QStringLiteral("PX_EXE_Path"), QStringLiteral("C:/Praxilo/px.exe"));
    for (const auto& [analysis, saved] : {std::pair{"brouillon", 0}, std::pair{"gardée", 1}}) {
        execStatement(
            kb.connection(),
            QStringLiteral("insert into diagnostics_parallele (ID, Analyse, Save) "
                           "values ('x', :a, :s)"),
            {{QStringLiteral(":a"), QString::fromUtf8(analysis)}, {QStringLiteral(":s"), saved}});
    }

    clearPatientContextKeys(query);
    deleteTemporaryAnalyses(query);

    for (const char* key : {"Nom", "Sexe", "Age"}) {
        EXPECT_EQ(readPrm(query, QString::fromLatin1(key)), QString()) << key;
    }
    EXPECT_EQ(readPrm(query, QStringLiteral("PX_EXE_Path")), QStringLiteral("C:/Praxilo/px.exe"));
    EXPECT_EQ(analysesLeft(query), QStringList{QStringLiteral("gardée")});
}

TEST(PrmSettings, aKeyWithoutRowIsNeitherReadNorAdded) {
    test::TempKb kb;
    KbQuery query(kb.connection());

    EXPECT_FALSE(writePrm(query, QStringLiteral("Inconnue"), QStringLiteral("v")));
    EXPECT_EQ(readPrm(query, QStringLiteral("Inconnue")), QString());
}

TEST(SheetLabel, joinsNameDateAndTimeWithTheFixedSeparators) {
    const QDateTime started(QDate(2025, 3, 5), QTime(9, 4, 7));
    EXPECT_EQ(sheetLabel(QStringLiteral("Sans nom"), started),
              QStringLiteral("Sans nom   [05/03/2025  09:04:07]"));
}

} // namespace
