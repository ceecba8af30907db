#include "kb_commands.h"
#include "tool_run.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace symptora::kbtool;
using namespace symptora::kbtool::test;
using namespace Qt::StringLiterals;

namespace {

// The small knowledge base: "Angine streptococcique" (prevalence 40, sexes h f, bands 1 2,
// "*Odynophagie") and "Scarlatine" (prevalence 5, band 1, "*Langue framboisée", no exams).
class KbInterrogateCommand : public testing::Test {
protected:
    void SetUp() override {
        const ToolRun build = run(runBuild, {QStringLiteral(SYMPTORA_MINI_KB), kb_});
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    }

    ToolRun interrogate(const QStringList& args) {
        return run(runInterrogate, QStringList{kb_} + args);
    }

    QTemporaryDir dir_;
    QString kb_ = dir_.filePath(u"Data.kbx"_s);
};

TEST_F(KbInterrogateCommand, printsEachQuestionAndTheFormulaTheAnswersLeave) {
    struct Case {
        QStringList args;
        int exitCode;
        QString out;
    };
    const Case cases[] = {
        // Non excludes Angine (its odynophagia is required); Scarlatine stays alone.
        {{u"--age"_s, u"1"_s, u"--answers"_s, u"ncot"_s, u"Fièvre"_s},
         0,
         u"Q\tAngine streptococcique\tOdynophagie\n"
         "D\tScarlatine\n"
         "Q\tScarlatine\tLangue framboisée\n"
         "D\tScarlatine\n"
         "F\tFièvre\nF\tnot\nF\tOdynophagie\nF\tand\nF\tLangue framboisée\n"_s},
        // The letters run out at the third question: the mode stops there.
        {{u"--age"_s, u"1"_s, u"--answers"_s, u"nc"_s, u"Fièvre"_s},
         2,
         u"Q\tAngine streptococcique\tOdynophagie\n"
         "D\tScarlatine\n"
         "Q\tScarlatine\tLangue framboisée\n"
         "F\tFièvre\nF\tnot\nF\tOdynophagie\n"_s},
        // A Yes/No box takes its letter too.
        {{u"--age"_s, u"2"_s, u"--answers"_s, u"to"_s, u"Fièvre"_s},
         0,
         u"D\tAngine streptococcique\n"
         "M\tVoulez vous voir les Examens complémentaires pour confirmation ?\n"
         "F\tFièvre\n"_s},
        // A formula of one exam is enough to start.
        {{u"--exam"_s, u"TDR : Positif"_s, u"--answers"_s, u"ca"_s},
         0,
         u"D\tAngine streptococcique\nQ\tAngine streptococcique\tOdynophagie\n"_s},
        {{u"--answers"_s, QString()},
         0,
         u"M\tPour pouvoir dialoguer avec le système vous devez d'abord valider au moins une "
         "entrée.\n"_s},
        {{u"--answers"_s, QString(), u"Fièvre"_s, u"and"_s},
         0,
         u"M\tErreur de syntaxe dans la formulation de la symptomatologie \"Formulation "
         "incomplète\"\nF\tFièvre\nF\tand\n"_s},
    };
    for (const Case& c : cases) {
        const ToolRun result = interrogate(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_EQ(result.out, c.out) << c.args.join(u' ').toStdString();
    }
}

TEST_F(KbInterrogateCommand, refusesLettersThatAreNoAnswerOrDoNotFitTheirQuestion) {
    EXPECT_EQ(interrogate({u"Fièvre"_s}).exitCode, 64) << "no --answers";
    EXPECT_EQ(interrogate({u"--answers"_s, u"ox"_s, u"Fièvre"_s}).exitCode, 64);
    EXPECT_EQ(run(runInterrogate, {}).exitCode, 64);

    // "c" answers the single-diagnosis window, not a question on a sign.
    const ToolRun misfit = interrogate({u"--age"_s, u"1"_s, u"--answers"_s, u"c"_s, u"Fièvre"_s});
    EXPECT_EQ(misfit.exitCode, 64);
    EXPECT_TRUE(misfit.out.startsWith(u"Q\tAngine streptococcique\tOdynophagie\n"_s));
    EXPECT_TRUE(misfit.err.contains(u"'c'"_s)) << misfit.err.toStdString();
}

} // namespace
