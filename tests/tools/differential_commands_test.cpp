// The tool's differential: generic and context columns and urgencies compiled and checked,
// near misses and urgencies in "query", the explanation of a score in "explain".
#include "kb_commands.h"
#include "tool_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace symptora::kbtool;
using namespace symptora::kbtool::test;
using namespace Qt::StringLiterals;
using testing::HasSubstr;

namespace {

const QString kSources = QStringLiteral(SYMPTORA_DIFFERENTIAL_KB);
// The options come first, then the formula with "and" between its signs. The block is appended
// whole: after the flags for query, after the pathology's name for explain.
const QStringList kPregnantPain = {u"--sex"_s,
                                   u"f"_s,
                                   u"--age"_s,
                                   u"2"_s,
                                   u"Grossesse"_s,
                                   u"and"_s,
                                   u"Douleur pelvienne"_s,
                                   u"and"_s,
                                   u"Métrorragies"_s};

class DifferentialCommands : public testing::Test {
protected:
    void SetUp() override {
        const ToolRun build = run(runBuild, {kSources, kb_});
        // A fatal failure in SetUp makes gtest skip the test body, so no command runs on a base
        // that did not build.
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    }
    QTemporaryDir dir_;
    // Its initialiser calls dir_, so dir_ must stay declared above it: members are initialised in
    // declaration order.
    QString kb_ = dir_.filePath(u"Data.kbx"_s);
};

TEST_F(DifferentialCommands, queryListsTheNearMissesAndMarksTheUrgentRows) {
    const ToolRun plain = run(runQuery, QStringList{kb_} + kPregnantPain);
    // The context sign weighs without excluding the ectopic pregnancy that does not list it.
    EXPECT_EQ(plain.out, u"99\tFausse couche spontanée\n45\tGrossesse extra-utérine\n"_s);
    // Same formula with both flags: the listed rows keep their scores, the urgent one gains a "!"
    // column, and the near miss follows after "~" with the sign it lacks. It stays last although
    // its 53 is above the 45 of the row before.
    const ToolRun near =
        run(runQuery, QStringList{kb_, u"--near"_s, u"--urgent"_s} + kPregnantPain);
    EXPECT_EQ(near.out, u"99\tFausse couche spontanée\n"
                        "45\tGrossesse extra-utérine\t!\n"
                        "~\t53\tSalpingite aiguë\tMétrorragies\n"_s);
}

TEST_F(DifferentialCommands, explainAddsUpTheScoreAndSaysWhatIsMissing) {
    const ToolRun listed =
        run(runExplain, QStringList{kb_, u"Fausse couche spontanée"_s} + kPregnantPain);
    EXPECT_EQ(listed.exitCode, 0);
    // The last number of the T line is the score that query prints for the same formula, here 99.
    EXPECT_EQ(listed.out, u"M\tGrossesse\tGrossesse\t2\t0\n"
                          "M\tDouleur pelvienne\tDouleur pelvienne\t0\t0\n"
                          "M\tMétrorragies\tMétrorragies\t2\t0\n"
                          "T\t24\t99\n"_s);
    const ToolRun near = run(runExplain, QStringList{kb_, u"Salpingite aiguë"_s} + kPregnantPain);
    // Both A signs are absent from this pathology, yet query names only Métrorragies as missing,
    // because Grossesse is a context sign and does not exclude. Q gives a sign of the pathology
    // that the formula leaves out.
    EXPECT_EQ(near.out, u"M\tDouleur pelvienne\tDouleur pelvienne\t3\t0\n"
                        "A\tGrossesse\nA\tMétrorragies\n"
                        "Q\tFièvre\t2\n"
                        "T\t13\t53\n"_s);
    // A specific form scores its generic's line; the shares in probability mode.
    const ToolRun generic =
        run(runExplain, {kb_, u"Salpingite aiguë"_s, u"--sex"_s, u"f"_s, u"--mode"_s,
                         u"probability"_s, u"Fébricule"_s, u"and"_s, u"Douleur pelvienne"_s});
    // The M line gives the sign entered, then the pathology's own line that it matched.
    EXPECT_THAT(generic.out.toStdString(), HasSubstr("M\tFébricule\tFièvre\t2\t0\nS\t73\nE\t0\n"));

    EXPECT_EQ(run(runExplain, {kb_, u"Rhume"_s, u"Fièvre"_s}).exitCode, 1);
    EXPECT_EQ(run(runExplain, {kb_, u"Grossesse extra-utérine"_s, u"--sex"_s, u"f"_s, u"Fièvre"_s,
                               u"and"_s, u"Fébricule"_s, u"and"_s, u"Douleur pelvienne"_s})
                  .exitCode,
              2);
}

// Each broken copy of the sources names its fault.
TEST(DifferentialLint, theNewColumnsAndTheUrgencyAreChecked) {
    // Each fault replaces "from" by "to" in one file, and lint must then print "message". For the
    // cycle, Fébricule already has Fièvre as its generic, so giving Fièvre the generic Fébricule
    // closes a loop of two.
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    } faults[] = {
        {"signs/general.txt", "| | | | Fièvre", "| | | | Fièvres",
         "generic \"Fièvres\" of \"Fébricule\" is not in the sign vocabulary"},
        {"signs/general.txt", "Fièvre | fievre", "Fièvre | fievre | | | | Fébricule",
         "the generic forms of \"Fièvre\" make a cycle"},
        {"pathologies/gyn/fcs.txt", "Grossesse | 2", "*Grossesse | 2",
         "context sign \"Grossesse\" may not carry \"*\""},
        {"pathologies/gyn/geu.txt", "Appeler le SAMU (15)", "Surveiller",
         "an urgent pathology's treatment must send to the SAMU (15) or the emergency department"},
        {"pathologies/gyn/fcs.txt", "urgence: non", "urgence: peut-être",
         "urgence must be oui or non"},
        {"exams/general.txt", "beta hcg positifs", "beta hcg positifs | | | | | oui",
         "only signs have a generic form or a context mark"},
    };
    for (const auto& fault : faults) {
        QTemporaryDir dir;
        QDirIterator it(kSources, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString copy = dir.filePath(QDir(kSources).relativeFilePath(source));
            QDir().mkpath(QFileInfo(copy).path());
            QFile::copy(source, copy);
        }
        QFile file(dir.filePath(QString::fromUtf8(fault.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // Without this text the replacement would change nothing and lint would read an unbroken
        // copy, so the test stops here and names the text.
        ASSERT_TRUE(text.contains(QString::fromUtf8(fault.from))) << fault.from;
        text.replace(QString::fromUtf8(fault.from), QString::fromUtf8(fault.to));
        // Removing the copy first lets WriteOnly create a new file instead of reopening one that
        // may have inherited read-only permissions.
        file.remove();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        const ToolRun lint = run(runLint, {dir.path()});
        EXPECT_NE(lint.exitCode, 0) << fault.message;
        // A nonzero exit could come from some other fault, so the message has to match too.
        EXPECT_THAT(lint.err.toStdString(), HasSubstr(fault.message));
    }
}

} // namespace
