/*
 * Shows a pathology's documentation and keeps the physician's own notes on it. Signs, exams,
 * definition and treatment come from the pathology's row in the knowledge base, while the notes
 * live in an RTF file named after it under Symptora/Notes. Get_Pathologie_Doc loads both and makes
 * that pathology the current one, and saveNotes writes the notes to the current one's file. The
 * tests follow this order, look at the file on disk and build a second object on the same folder
 * to stand for a restart.
 */
#include "core/kb_query.h"
#include "presentation/pathology_documentation.h"
#include "records/pathology_notes.h"
#include "session_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// Two pathologies whose names hold one another, one with accents in its RTF texts; names
// that the engine would order by bytes.
void fillDocumentationKb(KbConnection& connection) {
    // The rows hold the marks that must not reach the display: a leading '+' or '*', the figure
    // after the bar and a '0' among the exams. D and T are RTF texts, and an empty string stands
    // for a missing one.
    execStatement(
        connection,
        u"INSERT INTO Data (P, F, S, E, I, D, T) VALUES "
        "('Cystite aiguë', 10, '+Pollakiurie | 2' || char(13, 10) || '*Brûlures mictionnelles"
        " | 3' || char(13, 10) || 'Fièvre', 'ECBU : Positif' || char(13, 10) || '0',"
        " 'hf123', '{\\rtf1\\ansi Inflammation aiguë de la vessie.}',"
        " '{\\rtf1\\ansi Fosfomycine-trométamol.}'),"
        "('Cholécystite aiguë', 5, 'Douleur de l''hypochondre droit', '0', 'hf23',"
        " '{\\rtf1\\ansi Inflammation de la vésicule.}', ''),"
        "('Zona', 5, 'Éruption vésiculeuse', '0', 'hf123', '', ''),"
        "('Érysipèle', 5, 'Placard inflammatoire', '0', 'hf123', '', ''),"
        "('Pneumonie', 5, 'Toux', '0', 'hf123', '', ''),"
        "('Pédiculose', 5, 'Prurit', '0', 'hf123', '', ''),"
        "('Fracture', 5, 'Douleur', '0', 'hf123', '', '')"_s);
}

class PathologyDocumentationTest : public ::testing::Test, protected SessionServices {
protected:
    PathologyDocumentationTest() { fillDocumentationKb(kb.connection()); }

    PathologyDocumentation& doc() { return session.documentation(); }

    // Asks for the document anew at each call, since displaying a pathology can replace it with
    // another object. A new cursor stands at the start, so the text goes before what is there.
    void typeNotes(const QString& text) {
        QTextCursor cursor(&doc().notes());
        cursor.insertText(text);
    }

    // Repeats the program's naming of the file, so that a test can look for it or put one there
    // without going through saveNotes.
    QString notesFile(const QString& pathology) const {
        return QDir(folder.path()).filePath(u"Symptora/Notes/"_s + pathology + u".rtf"_s);
    }

    CaseSession session{services()};
};

TEST_F(PathologyDocumentationTest, theNamedPathologyIsShownAndNotTheOneThatContainsItsName) {
    doc().Get_Pathologie_Doc(u"Cystite aiguë"_s);

    EXPECT_EQ(doc().pathology(), u"Cystite aiguë"_s);
    // Sorted by name and not in the stored order, which begins with "Pollakiurie". The star makes
    // a sign marked, the plus does not.
    EXPECT_EQ(doc().signLines(),
              (QStringList{u"Brûlures mictionnelles"_s, u"Fièvre"_s, u"Pollakiurie"_s}));
    EXPECT_EQ(doc().examLines(), QStringList{u"ECBU : Positif"_s});
    EXPECT_TRUE(doc().isMarkedSign(u"Brûlures mictionnelles"_s));
    EXPECT_FALSE(doc().isMarkedSign(u"Pollakiurie"_s));
    // The RTF columns are read through the 8-bit code page: accents survive.
    EXPECT_EQ(doc().definition().toPlainText(), u"Inflammation aiguë de la vessie."_s);
    EXPECT_EQ(doc().treatment().toPlainText(), u"Fosfomycine-trométamol."_s);

    doc().Get_Pathologie_Doc(u"Cholécystite aiguë"_s);
    EXPECT_EQ(doc().signLines(), QStringList{u"Douleur de l'hypochondre droit"_s});
    EXPECT_EQ(doc().examLines(), QStringList());
    EXPECT_EQ(doc().definition().toPlainText(), u"Inflammation de la vésicule."_s);
    EXPECT_TRUE(doc().treatment().isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
}

// "Cystite" is the beginning of a name that has a row, but no row of its own, and must not borrow
// the other's content.
TEST_F(PathologyDocumentationTest, aNameWithoutRowShowsNothingButItsNotes) {
    doc().Get_Pathologie_Doc(u"Cystite aiguë"_s);
    typeNotes(u"Penser à l'ECBU de contrôle"_s);
    doc().saveNotes();
    doc().Get_Pathologie_Doc(u"Cystite"_s);

    EXPECT_EQ(doc().pathology(), u"Cystite"_s);
    EXPECT_TRUE(doc().signLines().isEmpty());
    EXPECT_TRUE(doc().definition().isEmpty());
    EXPECT_TRUE(doc().notes().isEmpty());
    // QFile::copy refuses to overwrite, so its success also shows that displaying "Cystite" had
    // not created a file. The notes then appear, although there is still no row.
    ASSERT_TRUE(QFile::copy(notesFile(u"Cystite aiguë"_s), notesFile(u"Cystite"_s)));
    doc().Get_Pathologie_Doc(u"Cystite"_s);
    EXPECT_EQ(doc().notes().toPlainText(), u"Penser à l'ECBU de contrôle"_s);
}

TEST_F(PathologyDocumentationTest, notesStayWithTheirPathologyAcrossDisplaysAndRestarts) {
    doc().Get_Pathologie_Doc(u"Cystite aiguë"_s);
    typeNotes(u"Notes sur la cystite"_s);
    doc().saveNotes();

    // Another pathology replaces the notes shown; saving it never touches the first file.
    doc().Get_Pathologie_Doc(u"Zona"_s);
    EXPECT_TRUE(doc().notes().isEmpty());
    typeNotes(u"Notes sur le zona"_s);
    doc().saveNotes();

    // A fresh program on the same documents folder.
    PathologyDocumentation restarted(kb.connection(), dialogs, folder.path());
    restarted.Get_Pathologie_Doc(u"Cystite aiguë"_s);
    EXPECT_EQ(restarted.notes().toPlainText(), u"Notes sur la cystite"_s);
    restarted.Get_Pathologie_Doc(u"Zona"_s);
    EXPECT_EQ(restarted.notes().toPlainText(), u"Notes sur le zona"_s);
    restarted.Get_Pathologie_Doc(u"Cholécystite aiguë"_s);
    EXPECT_TRUE(restarted.notes().isEmpty());
    // Displaying a pathology without notes does not create a file for it.
    EXPECT_FALSE(QFile::exists(notesFile(u"Cholécystite aiguë"_s)));
}

TEST_F(PathologyDocumentationTest, emptiedNotesDeleteTheFileAndNothingIsSavedWithoutAPathology) {
    doc().Get_Pathologie_Doc(u"Zona"_s);
    typeNotes(u"À revoir"_s);
    doc().saveNotes();
    ASSERT_TRUE(QFile::exists(notesFile(u"Zona"_s)));

    // Saving an empty document removes the file, so there is no blank one to load at the next
    // display.
    doc().notes().clear();
    doc().saveNotes();
    EXPECT_FALSE(QFile::exists(notesFile(u"Zona"_s)));
    doc().Get_Pathologie_Doc(u"Zona"_s);
    EXPECT_TRUE(doc().notes().isEmpty());

    // After clear() there is no current pathology and so no file name. The text typed next is
    // dropped without a message, and the folder stays empty.
    doc().clear();
    typeNotes(u"Sans pathologie"_s);
    doc().saveNotes();
    EXPECT_TRUE(QDir(folder.path() + u"/Symptora/Notes"_s)
                    .entryList(QDir::Files | QDir::NoDotAndDotDot)
                    .isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
}

// The notes are read into a document of their own, with a progress window open meanwhile,
// and handed to the editor once whole.
class RecordedProgress final : public ReadingProgress {
public:
    // Construction and destruction are logged as opening and closing, because the window lasts as
    // long as this object. The log is held by reference and must outlive it.
    explicit RecordedProgress(QStringList& log) : log_(log) { log_ << u"opened"_s; }
    ~RecordedProgress() override { log_ << u"closed"_s; }
    void advance(qint64 done, qint64 total) override {
        // Logs the final step and leaves out the earlier ones, whose number would depend on how
        // the file is read.
        if (done == total) {
            log_ << u"done"_s;
        }
    }

private:
    QStringList& log_;
};

TEST_F(PathologyDocumentationTest, notesAreReadAsideUnderAProgressWindowThenHandedOverWhole) {
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 50'000; ++i) {
        rtf += "ligne\\par ";
    }
    rtf += "}";
    QDir().mkpath(QFileInfo(notesFile(u"Zona"_s)).absolutePath());
    QFile file(notesFile(u"Zona"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    // Closed before the display, so that the whole text is on the disk when it is read.
    file.close();
    QStringList log;
    // A factory and not an object: a new window is made for a reading, and destroying it closes
    // it.
    doc().setReadingProgress([&log] { return std::make_unique<RecordedProgress>(log); });
    const QTextDocument* before = &doc().notes();
    QObject::connect(&doc(), &PathologyDocumentation::notesReplaced, [&] {
        // Looks at the document at the moment of the signal. The 50,000 lines each end in a
        // paragraph mark, so any other block count would mean that it was handed over too early.
        log << (doc().notes().blockCount() == 50'000 ? u"whole"_s : u"partial"_s);
    });

    doc().Get_Pathologie_Doc(u"Zona"_s);

    // The order is the point: the window is closed before the editor gets the new document.
    EXPECT_EQ(log, (QStringList{u"opened"_s, u"done"_s, u"closed"_s, u"whole"_s}));
    EXPECT_NE(&doc().notes(), before);
}

TEST_F(PathologyDocumentationTest, notesTooLargeToOpenAreToldAndNeverOverwritten) {
    QDir().mkpath(QFileInfo(notesFile(u"Zona"_s)).absolutePath());
    // One byte above the limit, the smallest size that is refused.
    const QByteArray oversized(kMostNotesBytes + 1, 'a');
    QFile file(notesFile(u"Zona"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(oversized);
    file.close();

    doc().Get_Pathologie_Doc(u"Zona"_s);

    EXPECT_EQ(doc().pathology(), u"Zona"_s);
    EXPECT_TRUE(doc().notes().isEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains(u"ne sont pas ouvertes : le fichier pèse"_s));

    // The display is empty although the file is not. Saving what is typed now would replace notes
    // the physician never saw, so saveNotes refuses with a message.
    typeNotes(u"Nouvelle note"_s);
    doc().saveNotes();

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text,
              u"Les notes de \"Zona\" ne sont pas enregistrées : leur fichier n'a pas pu être "
              u"ouvert et serait remplacé par ce qui est affiché."_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the whole content, so a truncated or partly rewritten file would fail too.
    EXPECT_EQ(file.readAll(), oversized);
    file.close();

    // Another pathology's notes are saved as ever.
    doc().Get_Pathologie_Doc(u"Pneumonie"_s);
    typeNotes(u"Radio de contrôle"_s);
    doc().saveNotes();
    EXPECT_TRUE(QFile::exists(notesFile(u"Pneumonie"_s)));
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

// Accented letters sort with their plain ones: "Érysipèle" comes before "Fracture" and
// "Pédiculose" before "Pneumonie". By bytes, "Érysipèle" would come after "Zona", and "Pédiculose"
// after "Pneumonie".
TEST_F(PathologyDocumentationTest, thePathologyListIsInFrenchReadingOrder) {
    EXPECT_EQ(session.Affiche_Dg(),
              (QStringList{u"Cholécystite aiguë"_s, u"Cystite aiguë"_s, u"Érysipèle"_s,
                           u"Fracture"_s, u"Pédiculose"_s, u"Pneumonie"_s, u"Zona"_s}));
}

} // namespace
