/*
 * Checks queries, transactions and connections against a temporary knowledge base. A query gets
 * its text with setSql, runs at open and is then read by column name; bad statements show up as
 * DbError at open, not at setSql. Changes go through execStatement, and a KbTransaction around
 * them keeps them only if commit is called.
 */
#include "core/db_error.h"
#include "core/kb_query.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;

namespace {

TEST(KbQuery, walksRowsByColumnNameIgnoringCase) {
    test::TempKb kb;
    KbQuery query(kb.connection());
    // The double-quoted "MS" must work as a text value just as 'Nom' does, although standard SQL
    // reads double quotes as a column name.
    query.setSql(QStringLiteral("select * from Prm where T = \"MS\" or T = 'Nom' order by T"));
    query.open();
    ASSERT_EQ(query.recordCount(), 2);
    QStringList keys;
    for (query.first(); !query.eof(); query.next()) {
        keys << query.fieldText(QStringLiteral("t"));
    }
    EXPECT_EQ(keys, (QStringList{QStringLiteral("MS"), QStringLiteral("Nom")}));
    EXPECT_THROW(query.fieldText(QStringLiteral("T")), DbError) << "no current row after the end";
}

TEST(KbQuery, rejectsBadStatementsAndUnboundParameters) {
    test::TempKb kb;
    KbQuery query(kb.connection());
    query.setSql(QStringLiteral("select * from Data where I LIKE '%f%' AND"));
    EXPECT_THROW(query.open(), DbError);
    // This statement is well formed; it fails only because :p was never bound.
    query.setSql(QStringLiteral("select * from Data where P = :p"));
    EXPECT_THROW(query.open(), DbError);
    query.setSql(QStringLiteral("select * from Fiche where AP = True or AP = False"));
    EXPECT_NO_THROW(query.open());
}

TEST(KbTransaction, rollsBackWhenLeftWithoutCommit) {
    test::TempKb kb;
    {
        // The inner block ends without commit, so the destructor undoes the insert before the
        // count below.
        KbTransaction transaction(kb.connection());
        execStatement(kb.connection(), QStringLiteral("INSERT INTO Fiche (ID) VALUES (:id)"),
                      {{QStringLiteral(":id"), QStringLiteral("Dupont   [01/02/2026  10:00:00]")}});
    }
    KbQuery query(kb.connection());
    query.setSql(QStringLiteral("select * from Fiche"));
    query.open();
    EXPECT_EQ(query.recordCount(), 0);

    KbTransaction transaction(kb.connection());
    execStatement(kb.connection(), QStringLiteral("INSERT INTO Fiche (ID) VALUES ('x')"));
    transaction.commit();
    // Opening again without setSql reruns the same statement, so the count goes from 0 to 1.
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_FALSE(query.fieldBool(QStringLiteral("AP")));
}

TEST(KbConnection, aMissingFileIsAnErrorNotANewDatabase) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Data.kbx"));
    KbConnection connection(path);
    // The constructor accepts the missing path; the error comes when the handle is first asked
    // for.
    EXPECT_THROW(connection.handle(), DbError);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
