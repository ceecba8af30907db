/*
 * Runs the names command on a temporary base filled by SQL and checks the pathology names it
 * prints for a typed answer, along with its exit codes.
 */
#include "core/kb_query.h"
#include "kb_commands.h"
#include "testlib/temp_kb.h"
#include "tool_run.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::kbtool;
using namespace symptora::kbtool::test;
using namespace Qt::StringLiterals;

namespace {

TEST(KbNamesCommand, printsTheNamesTheQuizOffersForTheTypedAnswer) {
    symptora::test::TempKb kb;
    // One shared search word is enough: "foie" brings Cirrhose and Stéatose hépatique, though
    // neither row holds "abcès", and Grippe stays out.
    execStatement(kb.connection(), u"INSERT INTO Data (P, RP) VALUES "
                                   "('Cirrhose', 'cirrhose foie'), "
                                   "('Grippe', 'grippe'), "
                                   "('Stéatose hépatique', 'steatose hepatique foie')"_s);
    // With "du" in this list, an answer of "du" alone yields no names.
    execStatement(kb.connection(), u"UPDATE Prm SET V = ' le la du ' WHERE T = 'MS'"_s);

    // The words after the file make one answer.
    const ToolRun liver = run(runNames, {kb.path(), u"L'abcès"_s, u"du"_s, u"foie"_s});
    EXPECT_EQ(liver.exitCode, 0) << liver.err.toStdString();
    EXPECT_EQ(liver.out, u"Cirrhose\nStéatose hépatique\n"_s);
    EXPECT_EQ(run(runNames, {kb.path(), u"du"_s}).out, QString());
    EXPECT_EQ(run(runNames, {kb.path()}).exitCode, 64);
    EXPECT_EQ(run(runNames, {kb.path() + u".absent"_s, u"foie"_s}).exitCode, 1);
}

} // namespace
