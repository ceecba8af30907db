/*
 * Checks the query command from its arguments to its printed text. Each test first builds a fresh
 * base from the small source tree, then passes signs, operators and options as separate arguments.
 * The expected texts fix the order of the ranking, the computed shares and the context lists. Exit
 * codes separate a rejected formula (3), a wrong command line (64) and a file that is absent (1).
 */
#include "kb_commands.h"
#include "tool_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace symptora::kbtool;
using namespace symptora::kbtool::test;
using namespace Qt::StringLiterals;

namespace {

// The small knowledge base: "Angine streptococcique" (prevalence 40, sexes h f, bands 1 2)
// and "Scarlatine" (prevalence 5, band 1, no exams).
class KbQueryCommand : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test queries a base that was not
    // built.
    void SetUp() override {
        const ToolRun build = run(runBuild, {QStringLiteral(SYMPTORA_MINI_KB), kb_});
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    }

    ToolRun query(const QStringList& args) { return run(runQuery, QStringList{kb_} + args); }

    // Must stay declared before kb_, whose initializer calls it; the directory and its files go
    // when the fixture is destroyed.
    QTemporaryDir dir_;
    QString kb_ = dir_.filePath(u"Data.kbx"_s);
};

TEST_F(KbQueryCommand, printsOneRankedLinePerDiagnosis) {
    struct Case {
        QStringList args;
        QString out;
    };
    // The first diagnosis shows 99 and the others their share of its score, rounded down: 5
    // against 40 is 12.5 percent and prints 12, 5 against 42 is 11.9 and prints 11, 90 against 322
    // is 27.95 and prints 27. Band 3 belongs to neither pathology, so that case prints nothing and
    // still exits with 0.
    const Case cases[] = {
        {{}, u"99\tAngine streptococcique\n12\tScarlatine\n"_s},
        // 40 + 2 against 5: Fièvre carries no weight in Scarlatine.
        {{u"fièvre"_s}, u"99\tAngine streptococcique\n11\tScarlatine\n"_s},
        {{u"not"_s, u"Odynophagie"_s}, u"99\tScarlatine\n"_s},
        {{u"--exam"_s, u"TDR : Positif"_s}, u"99\tAngine streptococcique\n"_s},
        {{u"--exam"_s, u"not"_s, u"--exam"_s, u"TDR : Positif"_s},
         u"99\tAngine streptococcique\n12\tScarlatine\n"_s},
        {{u"--age"_s, u"3"_s}, QString()},
        // Shares of the sign text: Angine (40 x 8 + 2 = 322), Scarlatine (5 x 18 = 90).
        {{u"--mode"_s, u"probability"_s, u"Fièvre"_s},
         u"99\tAngine streptococcique\n27\tScarlatine\n"_s},
    };
    for (const Case& c : cases) {
        const ToolRun result = query(c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.out) << c.args.join(u' ').toStdString();
    }
}

TEST_F(KbQueryCommand, printsTheContextListsAfterTheRanking) {
    // Scarlatine drops out because it lacks Odynophagie. The context lists leave out the sign
    // already entered and come in alphabetical order, not in the order stored in the base.
    const ToolRun result = query({u"--context"_s, u"Odynophagie"_s});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"99\tAngine streptococcique\n"
                          u"S\tFièvre\nS\tPathologie : Scarlatine\nS\tToux sèche\n"
                          u"X\tTDR\n"
                          u"R\tTDR : Positif\n"_s);
}

TEST_F(KbQueryCommand, appliesWhatALearningFileTaught) {
    const QString learning = dir_.filePath(u"Apprentissage.syx"_s);
    QFile file(learning);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The byte e8 is "è" in Latin-1, not UTF-8. The escape ends there because "v" is no
    // hexadecimal digit.
    file.write("Scarlatine\r\nFi\xe8vre\r\n+100\r\n");
    file.close();

    const ToolRun taught = query({u"--learning"_s, learning, u"Fièvre"_s});
    EXPECT_EQ(taught.exitCode, 0) << taught.err.toStdString();
    // Without the learning file the same query puts Angine streptococcique first and Scarlatine at
    // 11.
    EXPECT_TRUE(taught.out.startsWith(u"99\tScarlatine\n"_s)) << taught.out.toStdString();

    const ToolRun missing = query({u"--learning"_s, dir_.filePath(u"absent.syx"_s)});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST_F(KbQueryCommand, failsWithTheErrorOfARejectedFormula) {
    const ToolRun incomplete = query({u"Fièvre"_s, u"and"_s});
    EXPECT_EQ(incomplete.exitCode, 3);
    EXPECT_TRUE(incomplete.out.isEmpty());
    EXPECT_EQ(incomplete.err, u"Formulation incomplète\n"_s);

    const ToolRun refused = query({u"Fièvre"_s, u"or"_s, u"("_s, u"Toux sèche"_s});
    EXPECT_TRUE(refused.err.contains(u"Formulation non autorisée car risque d'erreur."_s));

    EXPECT_EQ(query({u"--sex"_s, u"x"_s}).exitCode, 64);
    EXPECT_EQ(run(runQuery, {}).exitCode, 64);
    EXPECT_EQ(run(runQuery, {dir_.filePath(u"absent.kbx"_s)}).exitCode, 1);
}

} // namespace
