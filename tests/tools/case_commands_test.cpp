// The commands that measure the knowledge base on cases: typical cases and blind cases.
#include "kb_commands.h"
#include "tool_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace symptora::kbtool;
using namespace symptora::kbtool::test;
using namespace Qt::StringLiterals;
using testing::HasSubstr;

namespace {

// The small knowledge base: "Angine streptococcique" (prevalence 40, sexes h f, bands 1 2)
// and "Scarlatine" (prevalence 5, band 1, a starred "Langue framboisée").
class CaseCommands : public testing::Test {
protected:
    void SetUp() override {
        const ToolRun build = run(runBuild, {QStringLiteral(SYMPTORA_MINI_KB), kb_});
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    }

    QString write(const QString& name, const QByteArray& text) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    QTemporaryDir dir_;
    QString kb_ = dir_.filePath(u"Data.kbx"_s);
};

TEST_F(CaseCommands, casesPrintsEachRankAndFailsOnAMissOfTheFirstThree) {
    const QString hits =
        write(u"hits.txt"_s, "# comment\n"
                             "h | 2 | Odynophagie; Fièvre | Angine streptococcique\n"
                             "f | 1 | Fièvre | Scarlatine\n");
    const ToolRun good = run(runCases, {kb_, hits});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(good.out,
              QString(u"1\tAngine streptococcique\t"_s + hits + u":2\n"_s + u"2\tScarlatine\t"_s +
                      hits + u":3\n"_s + u"2 cases, top 1: 50.0 %, top 3: 100.0 %\n"_s));

    // Band 3 drops both pathologies; a pathology absent from the base is a miss too.
    const QString misses = write(u"misses.txt"_s, "f | 3 | Fièvre | Angine streptococcique\n"
                                                  "h | 1 | Fièvre | Absente\n");
    const ToolRun bad = run(runCases, {kb_, hits, misses});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_THAT(
        bad.out.toStdString(),
        HasSubstr(QString(u"-\tAngine streptococcique\t"_s + misses + u":1\n"_s).toStdString()));
    EXPECT_THAT(
        bad.out.toStdString(),
        HasSubstr(QString(misses + u":1: Angine streptococcique not evoked by the formula (0 "
                                   "evoked)\n"_s)
                      .toStdString()));
    EXPECT_THAT(bad.out.toStdString(), HasSubstr("4 cases, top 1: 25.0 %, top 3: 50.0 %"));
}

TEST_F(CaseCommands, casesRefusesABrokenCaseFileOrAMissingBase) {
    const QString broken = write(u"broken.txt"_s, "h | 2 | Fièvre\n");
    const ToolRun result = run(runCases, {kb_, broken});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err.toStdString(),
                HasSubstr(QString(broken + u":1: a case needs four"_s).toStdString()));
    EXPECT_EQ(run(runCases, {kb_}).exitCode, 64);
    EXPECT_EQ(run(runCases, {dir_.filePath(u"absent.kbx"_s), broken}).exitCode, 1);
}

} // namespace
