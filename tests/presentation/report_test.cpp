/*
 * Runs a case session against scripted dialogs, a temporary folder and a fixed clock, then checks
 * what its PDF report and its Praxilo export leave behind: files, messages and rows of the report
 * table. A test selects a sign with Valider_S, takes the search result through screen() and hands
 * that to SpeedButton3Click or exportToPraxilo. The order counts: screen() copies the rows of the
 * moment, and the file and button answers have to be queued in dialogs before the click that uses
 * them.
 */
#include "core/kb_query.h"
#include "core/prm_settings.h"
#include "session_fixture.h"
#include "testlib/entry_kb.h"
#include "testlib/pdf_reading.h"

#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

const QString kEmptyFormula = u"Veuillez valider au moins une entrée"_s;
const QString kNoPraxilo = u"Veuillez définir d'abord le chemin d'acces du programme PRAXILO.EXE"_s;

// A file that can't be opened reads as empty, so a report that was not written fails the "%PDF-"
// checks instead of stopping the test program.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void and leaves this helper only: after a failed open the
// calling test still runs on. The file is flushed and closed when the QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The "PDF" button and the Praxilo export of a case session on the small entry knowledge base.
class ReportSessionTest : public ::testing::Test, protected SessionServices {
protected:
    // The knowledge base is filled before the session starts, because starting already runs a
    // search on it. The name given to the working sheet is the one the report is later expected to
    // print.
    ReportSessionTest() {
        fillEntryKb(kb.connection());
        startAsTheProgramDoes(session);
        session.startWorkingSheet(u"Sans nom"_s);
    }

    // What the main window shows: the rows of the last search, in the order given.
    ReportScreen screen(bool reversed = false) const {
        ReportScreen shown{
            u"3.5"_s, u"Tri par Prévalence"_s, u"%"_s, session.result().diagnosisTitle, {}};
        for (const DiagnosisRow& row : session.result().rows) {
            shown.rows.push_back({row.percentage, row.name});
        }
        if (reversed) {
            std::reverse(shown.rows.begin(), shown.rows.end());
        }
        return shown;
    }

    // Lies inside the temporary folder handed to the session by services(), so no test touches the
    // user's own reports.
    QString reportsFolder() const {
        return QDir(folder.path()).filePath(u"Symptora/Diagnostics"_s);
    }

    int reportRows() {
        KbQuery query(kb.connection());
        query.setSql(u"select count(*) as n from report"_s);
        query.open();
        return query.field(u"n"_s).toInt();
    }

    // Built from services() of the base class. C++ constructs bases before members and destroys
    // them after, so the knowledge base, dialogs and clock exist for the session's whole life.
    CaseSession session{services()};
};

TEST_F(ReportSessionTest, anEmptyFormulaIsRefusedBeforeAnyDialog) {
    EXPECT_TRUE(session.SpeedButton3Click(screen(), dialogs).isEmpty());
    EXPECT_FALSE(session.exportToPraxilo(u"/opt/Praxilo/PRAXILO.exe"_s, screen()));
    EXPECT_FALSE(session.exportToPraxilo(QString(), screen()));

    // One message per call, in call order. The third call has both an empty formula and an empty
    // program path, yet yields the path message alone: the path is checked before the formula.
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{kEmptyFormula, kEmptyFormula, kNoPraxilo}));
    EXPECT_TRUE(dialogs.fileRequests.empty());
}

TEST_F(ReportSessionTest, theSaveDialogProposesTheNextFreeReportOfTheReportsFolder) {
    session.Valider_S(u"Fièvre"_s);
    struct Case {
        QStringList present;
        QString proposed;
    };
    // The lowest unused number is proposed, not the highest plus one: with 1 and 2 present it is
    // 3, but with 2 alone it is 1.
    const Case cases[] = {
        {{u"Diagnostic1.pdf"_s, u"Diagnostic2.pdf"_s}, u"Diagnostic3.pdf"_s},
        {{u"Diagnostic2.pdf"_s}, u"Diagnostic1.pdf"_s},
    };
    for (const Case& c : cases) {
        // Both cases share one session and one folder, so the files of the case before must go, or
        // Diagnostic1.pdf would still be there in the second.
        QDir(reportsFolder()).removeRecursively();
        QDir().mkpath(reportsFolder());
        for (const QString& name : c.present) {
            writeFile(QDir(reportsFolder()).filePath(name), "%PDF");
        }
        // Requests pile up in dialogs; without this the count of exactly one below would fail in
        // the second case.
        dialogs.fileRequests.clear();

        // Cancelled: nothing is written and the report table is left empty.
        EXPECT_TRUE(session.SpeedButton3Click(screen(), dialogs).isEmpty());

        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        const FileDialogRequest& request = dialogs.fileRequests.front();
        EXPECT_EQ(request.folder, reportsFolder());
        EXPECT_EQ(request.fileName, c.proposed);
        EXPECT_EQ(request.filter, u"PDF|*.pdf"_s);
        EXPECT_EQ(request.defaultSuffix, u"pdf"_s);
        // entryList sorts by name, so the names in present have to be written in that order.
        EXPECT_EQ(QDir(reportsFolder()).entryList(QDir::Files), c.present);
        EXPECT_EQ(reportRows(), 0);
    }
}

TEST_F(ReportSessionTest, anExistingFileIsReplacedOnlyAfterYes) {
    session.Valider_S(u"Fièvre"_s);
    const QString path = QDir(folder.path()).filePath(u"Dupont.pdf"_s);
    writeFile(path, "earlier report");

    dialogs.files = {path};
    dialogs.answers = {MessageButton::No};
    EXPECT_TRUE(session.SpeedButton3Click(screen(), dialogs).isEmpty());
    EXPECT_EQ(contentOf(path), QByteArray("earlier report"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.shown[0].text, u"Ce fichier existe déjà.\r\nVoulez vous le remplacer?"_s);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButton::Yes | MessageButton::No);

    // The path is queued again because this is a new click with a file dialog of its own; the Yes
    // then lets the PDF take the place of the earlier text.
    dialogs.files = {path};
    dialogs.answers = {MessageButton::Yes};
    EXPECT_EQ(session.SpeedButton3Click(screen(), dialogs), path);
    EXPECT_TRUE(contentOf(path).startsWith("%PDF-"));
    EXPECT_EQ(reportRows(), 0);
}

TEST_F(ReportSessionTest, theReportIsTheCaseOnScreen) {
    if (!pdfToolsPresent()) {
        GTEST_SKIP() << kNoPdfTools;
    }
    session.Valider_S(u"Fièvre"_s);
    // With fewer than two rows, reversing the list would change nothing and the order check at the
    // end would prove nothing.
    ASSERT_GE(session.result().rows.size(), 2u);
    QTextCursor(&session.caseNotes()).insertText(u"Asthénie marquée depuis la rentrée."_s);
    const ReportScreen sorted = screen(true); // the list sorted on a column, upside down
    session.retainDiagnosis(sorted.rows.front().F);
    const QString path = QDir(folder.path()).filePath(u"cas.pdf"_s);
    dialogs.files = {path};

    ASSERT_EQ(session.SpeedButton3Click(sorted, dialogs), path);

    const QString text = squeezed(pdfText(path));
    for (const QString& expected : {
             u"Nom : Sans nom [05/03/2025 09:04:07]"_s,
             u"Sexe : Féminin Age : Sans précision"_s,
             u"Asthénie marquée depuis la rentrée."_s,
             u"Signes cliniques / Symptômes : Fièvre"_s,
             u"Analyse linéaire"_s,
             QString(u"Diagnostic retenu : "_s + sorted.rows.front().F),
         }) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\nin\n"
                                             << text.toStdString();
    }
    // Each row is searched from where the last one was found, so the rows must appear in screen
    // order, not in that of the search. A row found at 120 obliges the next to lie beyond 120. A
    // missing row gives -1 and fails, but std::max keeps the position, so the rows after it are
    // still checked properly.
    qsizetype at = 0;
    for (const ReportRow& row : sorted.rows) {
        const qsizetype found = text.indexOf(row.P + u' ' + row.F, at);
        EXPECT_GT(found, at) << row.F.toStdString();
        at = std::max(at, found);
    }
}

TEST_F(ReportSessionTest, thePraxiloCopyIsReplacedAtEachExport) {
    session.Valider_S(u"Fièvre"_s);
    const QString program = QDir(folder.path()).filePath(u"Praxilo/PRAXILO.exe"_s);
    const QString copy = QDir(folder.path()).filePath(u"Praxilo/Export/Diagnostic Symptora.pdf"_s);

    ASSERT_TRUE(session.exportToPraxilo(program, screen()));
    // Read before the second export, which writes to the same path.
    const QByteArray first = contentOf(copy);
    session.Valider_S(u"Toux sèche"_s);
    ASSERT_TRUE(session.exportToPraxilo(program, screen()));

    EXPECT_TRUE(first.startsWith("%PDF-"));
    EXPECT_TRUE(contentOf(copy).startsWith("%PDF-"));
    EXPECT_NE(contentOf(copy), first);
    // A single file after two exports: the second overwrites the first and leaves no numbered or
    // temporary file beside it.
    EXPECT_EQ(QDir(QFileInfo(copy).path()).entryList(QDir::Files),
              QStringList{u"Diagnostic Symptora.pdf"_s});
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(reportRows(), 0);
}

TEST_F(ReportSessionTest, thePraxiloPathIsKeptInTheSettings) {
    session.setPraxiloPath(u"C:/Praxilo/PRAXILO.exe"_s);
    EXPECT_EQ(session.praxiloPath(), u"C:/Praxilo/PRAXILO.exe"_s);
    session.setPraxiloPath(QString());
    EXPECT_EQ(session.praxiloPath(), QString());
}

} // namespace
