#include "core/kb_query.h"
#include "core/prm_settings.h"
#include "entry_fixture.h"
#include "testlib/pdf_reading.h"
#include "ui/advanced_list_view.h"
#include "ui/main_window.h"
#include "ui/praxilo_path_dialog.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

class ReportWindowTest : public EntryWindowTest {
protected:
    void validate(const QString& typed) {
        typeSign(typed);
        press(Qt::Key_Return);
    }

    // The section position is relative to the header's viewport, so the click goes to that widget;
    // 5 pixels in from the left edge lands inside the section.
    void clickHeader(int column) {
        QHeaderView* header = window().AListView1->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    }

    QString storedPraxiloPath() {
        KbQuery query(window().connection());
        return readPrm(query, QString::fromUtf16(kPrmPraxiloPath));
    }
};

TEST_F(ReportWindowTest, pdfWritesTheListAsDisplayedAndOpensTheFile) {
    validate(u"fi"_s);
    clickHeader(1);
    clickHeader(1); // names descending: the list no longer follows the ranking
    const QStringList shown = diagnoses();
    const QString path = QDir(shell.documents.path()).filePath(u"rapport.pdf"_s);
    shell.dialogs.files = {path};

    // The file answer has to be set before this click, because the click runs the whole export
    // before it returns.
    window().SpeedButton3->click();

    EXPECT_EQ(shell.opener.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    // The opened URL is checked above this point, so that part still counts on a machine without
    // the PDF tools.
    if (!pdfToolsPresent()) {
        GTEST_SKIP() << kNoPdfTools;
    }
    const QString text = squeezed(pdfText(path));
    qsizetype at = 0;
    for (const QString& row : shown) {
        const qsizetype found = text.indexOf(row, at);
        EXPECT_GT(found, at) << row.toStdString() << "\nin\n" << text.toStdString();
        // Each search starts at the last match, so rows printed in another order fail. A missing
        // row gives -1, and the maximum keeps the earlier position for the rows that follow.
        at = std::max(at, found);
    }
    EXPECT_TRUE(text.contains(u"(Tri par Prévalence)"_s));
}

TEST_F(ReportWindowTest, theDialogKeepsOnlyAProgramNamedPraxiloAndStoresItAtOnce) {
    window().MI_Praxilo->trigger();
    TForm8& dialog = *window().Form8;
    EXPECT_EQ(dialog.windowTitle(), u"Chemin Praxilo"_s);
    EXPECT_TRUE(dialog.Edit1->isReadOnly());

    struct Case {
        QString chosen; // empty: the dialog is cancelled
        QString path;
    };
    // The rows depend on their order, since one dialog serves them all. Cancelling in row two must
    // keep the path from row one, the lower-case name in row three must clear it, and row four
    // fills it again so that Setup.exe has something to clear.
    const Case cases[] = {
        {u"/opt/Praxilo/PRAXILO.exe"_s, u"/opt/Praxilo/PRAXILO.exe"_s},
        {QString(), u"/opt/Praxilo/PRAXILO.exe"_s},
        {u"/opt/Praxilo/praxilo.exe"_s, QString()},
        {u"/opt/Praxilo/PRAXILO.exe"_s, u"/opt/Praxilo/PRAXILO.exe"_s},
        {u"/opt/Praxilo/Setup.exe"_s, QString()},
    };
    for (const Case& c : cases) {
        if (!c.chosen.isEmpty()) {
            shell.dialogs.files = {c.chosen};
        }
        dialog.SpeedButton1->click();
        EXPECT_EQ(dialog.Edit1->text(), c.path) << c.chosen.toStdString();
        EXPECT_EQ(storedPraxiloPath(), c.path) << c.chosen.toStdString();
    }
    EXPECT_EQ(shell.dialogs.fileRequests.back().filter, u"Fichier executable|*.exe"_s);

    // Opened again, the dialog shows the stored path.
    {
        KbQuery query(window().connection());
        writePrm(query, QString::fromUtf16(kPrmPraxiloPath), u"/srv/PRAXILO.exe"_s);
    }
    window().MI_Praxilo->trigger();
    EXPECT_EQ(dialog.Edit1->text(), u"/srv/PRAXILO.exe"_s);
    EXPECT_EQ(window().praxiloPath(), u"/srv/PRAXILO.exe"_s);
}

TEST_F(ReportWindowTest, theExportWritesTheCopyBesidePraxiloWithoutOpeningIt) {
    validate(u"fi"_s);
    const QString program = QDir(shell.documents.path()).filePath(u"Praxilo/PRAXILO.exe"_s);
    window().MI_Praxilo->trigger();
    TForm8& dialog = *window().Form8;
    // Read-only blocks typing but not setText, so the path can be set here without a file choice.
    dialog.Edit1->setText(program);

    dialog.SpeedButton3->click();

    EXPECT_TRUE(QFile::exists(
        QDir(shell.documents.path()).filePath(u"Praxilo/Export/Diagnostic Symptora.pdf"_s)));
    EXPECT_TRUE(shell.opener.opened.isEmpty());
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
