/*
 * Checks that the report command turns a base, an output path and a case into a PDF, and that a
 * refused case leaves no file behind. The base is rebuilt for each test. The text of the PDF is
 * read back with external tools, so that part is skipped where they are not installed.
 */
#include "kb_commands.h"
#include "testlib/pdf_reading.h"
#include "tool_run.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace symptora::kbtool;
using namespace symptora::kbtool::test;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// The small knowledge base: "Angine streptococcique" (prevalence 40, sexes h f, bands 1 2) and
// "Scarlatine" (prevalence 5, band 1).
class KbReportCommand : public testing::Test {
protected:
    void SetUp() override {
        const ToolRun build = run(runBuild, {QStringLiteral(SYMPTORA_MINI_KB), kb_});
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    }

    QTemporaryDir dir_;
    QString kb_ = dir_.filePath(u"Data.kbx"_s);
    // Only a path: the file appears when the command writes it, which lets a test check that
    // nothing was written.
    QString pdf_ = dir_.filePath(u"cas.pdf"_s);
};

TEST_F(KbReportCommand, writesTheReportOfTheCaseItIsGiven) {
    const ToolRun report =
        run(runReport, {kb_, pdf_, u"--age"_s, u"1"_s, u"--mode"_s, u"probability"_s, u"Fièvre"_s});

    // Comes before the skip, so the exit code is checked even on a machine without the PDF tools.
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    if (!pdfToolsPresent()) {
        GTEST_SKIP() << kNoPdfTools;
    }
    const QString text = squeezed(pdfText(pdf_));
    for (const QString& expected : {
             // The explicit QString gives the braced list one element type, even when Qt is set to
             // make "+" return a string builder.
             QString(u"Nom : Sans nom ["_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s)),
             u"Age : Inférieur a 15 ans"_s,
             u"Signes cliniques / Symptômes : Fièvre"_s,
             u"(Tri par Probabilité)"_s,
             u"Angine streptococcique"_s,
             u"Scarlatine"_s,
             u"Diagnostic retenu : ?"_s,
             u"Notes : ...."_s,
         }) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\nin\n"
                                             << text.toStdString();
    }
}

TEST_F(KbReportCommand, refusesACaseWithoutAnyEntryOrAnUnknownOption) {
    EXPECT_EQ(run(runReport, {kb_, pdf_}).exitCode, 1);
    EXPECT_EQ(run(runReport, {kb_, pdf_, u"--colour"_s, u"Fièvre"_s}).exitCode, 64);
    EXPECT_EQ(run(runReport, {kb_}).exitCode, 64);
    // Stays last, since it covers both earlier runs that name this output path.
    EXPECT_FALSE(QFile::exists(pdf_));
}

} // namespace
