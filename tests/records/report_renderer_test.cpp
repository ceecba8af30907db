/*
 * Renders sample reports to PDF and reads them back to check their text, page flow and document
 * properties. caseSheet builds a complete ReportSheet that tests alter as needed;
 * ReportRendererTest writes it with writeReport into a temporary folder and gets one string per
 * page from pdfPages. Those strings go through squeezed before they are searched, because the
 * spacing of extracted text differs from that of the source. The remaining tests need no PDF
 * tools: they cover the choice of file names and paths, and failed writes.
 */
#include "records/pdf_document_info.h"
#include "records/report_files.h"
#include "records/report_renderer.h"
#include "records/report_sheet.h"
#include "records/rich_text_codec.h"
#include "testlib/pdf_reading.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

QByteArray richText(const QString& text, const QColor& colour = Qt::black, bool bold = false) {
    QTextDocument document;
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    // The temporary cursor edits the document in place, so the text and its format are there when
    // the next line encodes it.
    QTextCursor(&document).insertText(text, format);
    return reportRichText(document);
}

QByteArray emptyRichText() {
    return reportRichText(QTextDocument());
}

std::vector<ReportRow> numberedRows(int count) {
    std::vector<ReportRow> rows;
    for (int i = 0; i < count; ++i) {
        // Row 1 gets 99 and row 40 gets 60, so each pair of percentage and name is unique and can
        // be searched for on its own.
        rows.push_back({QString::number(99 - i), u"Diagnostic numéro %1"_s.arg(i + 1)});
    }
    return rows;
}

// The exams and the arguments for the analysis and retained lines are empty on purpose: they bring
// out the dotted placeholder, the bare "Analyse linéaire" and the "?" that the first test looks
// for.
ReportSheet caseSheet() {
    ReportSheet sheet;
    sheet.versionText = u"3.5"_s;
    sheet.sheetLabel = u"Durand   [05/03/2025  09:04:07]"_s;
    sheet.sexCaption = u"Féminin"_s;
    sheet.ageCaption = u"Entre 15 et 45 ans"_s;
    sheet.notes = richText(u"Fébricule depuis trois jours, enfant gardé en crèche."_s,
                           QColor(0xC0, 0, 0), true);
    sheet.signs = richText(u"Fièvre and Odynophagie"_s);
    sheet.exams = emptyRichText();
    sheet.analysisLine = reportAnalysisLine(QString());
    sheet.percentCaption = u"%"_s;
    sheet.diagnosisCaption = u"2   Diagnostics évoqués"_s;
    sheet.sortLine = u"(Tri par Prévalence)"_s;
    sheet.retainedLine = reportRetainedLine(QString());
    sheet.rows = {{u"99"_s, u"Angine streptococcique"_s}, {u"12"_s, u"Scarlatine"_s}};
    return sheet;
}

class ReportRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pdfToolsPresent()) {
            // A skip in SetUp also keeps the test body from running, so a machine without the
            // tools reports skipped tests, not failures.
            GTEST_SKIP() << kNoPdfTools;
        }
    }

    // The sheet written to a file of the test folder; its pages' text.
    QStringList pagesOf(const ReportSheet& sheet) {
        QString error;
        // ASSERT_TRUE would not compile here, since it returns without a value. After a failed
        // write the function goes on, and the caller's page checks fail too.
        EXPECT_TRUE(writeReport(sheet, path_, &error)) << error.toStdString();
        return pdfPages(path_);
    }

    QTemporaryDir dir_;
    // Must stay below dir_, whose path its initialiser uses.
    QString path_ = dir_.filePath(u"Diagnostic1.pdf"_s);
};

TEST_F(ReportRendererTest, showsEveryTextOfTheCaseOnTheFirstPage) {
    const QStringList pages = pagesOf(caseSheet());

    // A fatal check, because at(0) below needs a page to exist.
    ASSERT_EQ(pages.size(), 1);
    const QString page = squeezed(pages.at(0));
    for (const QString& text : {
             u"Logiciel Symptora version 3.5"_s,
             u"Nom : Durand [05/03/2025 09:04:07]"_s,
             u"Sexe : Féminin"_s,
             u"Age : Entre 15 et 45 ans"_s,
             u"Notes :"_s,
             u"Fébricule depuis trois jours, enfant gardé en crèche."_s,
             u"Signes cliniques / Symptômes :"_s,
             u"Fièvre and Odynophagie"_s,
             u"Examens complémentaires :"_s,
             u"Analyse linéaire"_s,
             u"% 2 Diagnostics évoqués (Tri par Prévalence)"_s,
             u"99 Angine streptococcique 12 Scarlatine"_s,
             u"Diagnostic retenu : ?"_s,
             u"Le médecin reste le seul responsable de la validité du diagnostic et du "
             u"traitement"_s,
             u"- Page 1 sur 1 -"_s,
         }) {
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\nin\n" << page.toStdString();
    }
    // The empty exam formula shows the dotted placeholder, and nothing else does (the text
    // tool drops the narrow blanks between the dots).
    const QString dots(39, u'.');
    const QString compact = QString(page).remove(u' ');
    // QString::count includes overlapping matches: a run of 40 dots would count as 2. A result of
    // 1 therefore also fixes the length at 39.
    EXPECT_EQ(compact.count(dots), 1);
    EXPECT_TRUE(compact.contains(u"Examenscomplémentaires:"_s + dots + u"Analyse"_s))
        << page.toStdString();
}

TEST_F(ReportRendererTest, setsTheFourDocumentProperties) {
    // Called only to write path_; the page texts are not needed.
    pagesOf(caseSheet());

    EXPECT_EQ(pdfInfoField(path_, u"Title"_s), u"Symptora"_s);
    EXPECT_EQ(pdfInfoField(path_, u"Author"_s), u"KORALIS"_s);
    EXPECT_EQ(pdfInfoField(path_, u"Creator"_s), u"Symptora"_s);
    EXPECT_EQ(pdfInfoField(path_, u"Producer"_s), u"Symptora"_s);
    EXPECT_TRUE(pdfInfoField(path_, u"Page size"_s).endsWith(u"(A4)"_s));
}

TEST_F(ReportRendererTest, aLongListGoesOnWithTheHeaderAndTheFooterOnEveryPage) {
    ReportSheet sheet = caseSheet();
    // Forty rows are too many for one page but fit on two.
    sheet.rows = numberedRows(40);
    sheet.retainedLine = reportRetainedLine(u"Diagnostic numéro 3"_s);

    const QStringList pages = pagesOf(sheet);

    ASSERT_EQ(pages.size(), 2);
    QString rowsInOrder;
    for (int p = 0; p < 2; ++p) {
        const QString page = squeezed(pages.at(p));
        EXPECT_TRUE(page.contains(u"- Page %1 sur 2 -"_s.arg(p + 1))) << page.toStdString();
        EXPECT_TRUE(page.contains(u"Diagnostic retenu : Diagnostic numéro 3"_s));
        EXPECT_TRUE(page.contains(u"Le médecin reste le seul responsable"_s));
        EXPECT_TRUE(page.contains(u"Fébricule depuis trois jours"_s));
        EXPECT_TRUE(page.contains(u"% 2 Diagnostics évoqués (Tri par Prévalence)"_s));
        rowsInOrder += page;
    }
    // Every row once, in order, across the pages.
    qsizetype at = 0;
    // Each search starts at the previous match, so a row out of order gives -1, which is below at,
    // and stops the test. The blank after the name keeps "numéro 4" from matching "numéro 40".
    for (const ReportRow& row : sheet.rows) {
        const qsizetype found = rowsInOrder.indexOf(row.P + u' ' + row.F + u' ', at);
        ASSERT_GE(found, at) << row.F.toStdString();
        at = found;
    }
    // The last row must be missing from page 1, which shows that the list was really split.
    EXPECT_FALSE(squeezed(pages.at(0)).contains(u"Diagnostic numéro 40 "_s));
}

TEST_F(ReportRendererTest, notesLongerThanAPageFlowOverThePagesWithNothingLost) {
    ReportSheet sheet = caseSheet();
    QStringList lines;
    for (int i = 1; i <= 90; ++i) {
        lines.append(u"Observation %1 : température notée au domicile."_s.arg(i));
    }
    // insertText turns each line break into a new paragraph, so the notes hold 90 paragraphs to
    // spread over the pages.
    sheet.notes = richText(lines.join(u'\n'));
    sheet.rows = numberedRows(30);

    const QStringList pages = pagesOf(sheet);

    // Only a lower limit: the exact number of pages depends on the text layout, and the loop below
    // takes the total from the result.
    ASSERT_GE(pages.size(), 3);
    const QString all = squeezed(pages.join(u' '));
    for (int i = 1; i <= 90; ++i) {
        // The " :" after the number keeps "Observation 1" from also counting 10 to 19.
        EXPECT_EQ(all.count(u"Observation %1 :"_s.arg(i)), 1) << i;
    }
    for (const ReportRow& row : sheet.rows) {
        // A count of 1 works because the retained line is still "?" here; a retained diagnosis
        // would repeat one row's name on each page.
        EXPECT_EQ(all.count(row.F + u' '), 1) << row.F.toStdString();
    }
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(
            squeezed(pages.at(p)).contains(u"- Page %1 sur %2 -"_s.arg(p + 1).arg(pages.size())));
        EXPECT_TRUE(squeezed(pages.at(p)).contains(u"Logiciel Symptora version 3.5"_s));
    }
}

TEST(ReportFiles, theDefaultNameTakesTheSmallestFreeNumber) {
    struct Case {
        QStringList present;
        QString proposed;
    };
    // The first gap wins, even below existing numbers: with 2 and 7 present, 1 is proposed. In the
    // last case "diagnostic2.pdf" does not occupy number 2, so names are compared with case.
    const Case cases[] = {
        {{}, u"Diagnostic1.pdf"_s},
        {{u"Diagnostic1.pdf"_s, u"Diagnostic2.pdf"_s}, u"Diagnostic3.pdf"_s},
        {{u"Diagnostic2.pdf"_s, u"Diagnostic7.pdf"_s}, u"Diagnostic1.pdf"_s},
        {{u"Diagnostic1.pdf"_s, u"Diagnostic3.pdf"_s, u"diagnostic2.pdf"_s}, u"Diagnostic2.pdf"_s},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        for (const QString& name : c.present) {
            QFile file(dir.filePath(name));
            // Opening for writing is enough to create an empty file; it closes at the end of each
            // pass, before the folder is searched.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(nextReportFileName(dir.path()), c.proposed) << c.present.join(u' ').toStdString();
    }
}

TEST(ReportFiles, onlyAProgramNamedExactlyPraxiloIsKept) {
    struct Case {
        QString chosen;
        QString kept;
    };
    // Both kinds of slash are accepted and the path is kept as typed. Only the last part counts,
    // so a folder with the right name does not help, and a difference in case, even in the
    // extension, gives an empty result.
    const Case cases[] = {
        {u"C:/Praxilo/PRAXILO.exe"_s, u"C:/Praxilo/PRAXILO.exe"_s},
        {u"C:\\Praxilo\\PRAXILO.exe"_s, u"C:\\Praxilo\\PRAXILO.exe"_s},
        {u"C:/Praxilo/praxilo.exe"_s, QString()},
        {u"C:/Praxilo/PRAXILO.EXE"_s, QString()},
        {u"C:/PRAXILO.exe/autre.exe"_s, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptPraxiloPath(c.chosen), c.kept) << c.chosen.toStdString();
    }
    // The export path is built from the program's folder, with backslashes turned into slashes.
    EXPECT_EQ(praxiloExportFile(u"C:\\Praxilo\\PRAXILO.exe"_s),
              u"C:/Praxilo/Export/Diagnostic Symptora.pdf"_s);
}

TEST(ReportWriting, aFailureNamesTheFileAndLeavesNoFileBehind) {
    QTemporaryDir dir;
    // The "absent" folder does not exist and writeReport is expected not to create it, so opening
    // the file must fail.
    const QString path = dir.filePath(u"absent/Diagnostic1.pdf"_s);
    QString error;

    EXPECT_FALSE(writeReport(caseSheet(), path, &error));

    EXPECT_TRUE(error.startsWith(u"Le rapport n'a pas pu être enregistré dans \""_s + path))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ReportWriting, aDocumentThatIsNoPdfIsRefused) {
    QString error;
    // Bytes without PDF structure must be refused with a message, not passed on unchanged as a
    // success.
    EXPECT_FALSE(withDocumentInfo("not a PDF at all", {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
