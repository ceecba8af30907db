/*
 * Checks how the notes on one pathology become an RTF file and come back. pathologyNotesPath turns
 * a name into a path under Symptora/Notes, or into nothing when the name is refused;
 * savePathologyNotes and loadPathologyNotes then work on that path and report failures as text. To
 * reach the loading limits, the tests write files directly instead of saving them. Each test has
 * its own temporary folders.
 */
#include "records/pathology_notes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

class PathologyNotesTest : public ::testing::Test {
protected:
    // QFile does not create missing folders, so the tests that write a file directly need this one
    // to exist.
    void SetUp() override { ASSERT_TRUE(QDir(documents.path()).mkpath(u"Symptora/Notes"_s)); }

    QStringList filesUnder(const QString& folder) const {
        QStringList found;
        QDir dir(folder);
        for (const QFileInfo& info :
             dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Recurses into subfolders, so a stray file at any depth shows up in the list.
            found.append(info.isDir() ? filesUnder(info.filePath()) : QStringList{info.filePath()});
        }
        return found;
    }

    // These three members must keep their order, since each initialiser uses the one before.
    // QTemporaryDir adds a random suffix to documentsPath, so use documents.path() for the real
    // folder. As it lies inside sandbox, listing sandbox also shows files written beside the
    // documents folder.
    QTemporaryDir sandbox;
    QString documentsPath = QDir(sandbox.path()).filePath(u"Documents"_s);
    QTemporaryDir documents{documentsPath};
};

TEST_F(PathologyNotesTest, aNameThatCouldLeaveTheNotesFolderHasNoFile) {
    // The _s literal carries its length, so the last name keeps its null character and the "x"
    // after it instead of ending at "nul".
    const QString refused[] = {
        u"../Grippe"_s, u"Grippe/../../x"_s, u"..\\Grippe"_s, u"a/b"_s,       u"a\\b"_s,
        u".."_s,        u"Grippe.."_s,       QString(),       u"tab\tname"_s, u"nul\0x"_s};
    for (const QString& name : refused) {
        EXPECT_FALSE(pathologyNotesPath(documents.path(), name)) << name.toStdString();
    }
    EXPECT_EQ(
        pathologyNotesPath(documents.path(), u"Maladie de Crohn : forme iléale"_s),
        QDir(documents.path()).filePath(u"Symptora/Notes/Maladie de Crohn : forme iléale.rtf"_s));
    // An acceptable name is not enough: without a documents folder there is no path either.
    EXPECT_FALSE(pathologyNotesPath(QString(), u"Grippe"_s));
}

TEST_F(PathologyNotesTest, notesAreWrittenReadAndDeletedWhenEmptied) {
    // The optional is dereferenced unchecked, which holds only because "Grippe" is an accepted
    // name.
    const QString path = *pathologyNotesPath(documents.path(), u"Grippe"_s);
    QTextDocument notes;
    notes.setPlainText(u"Vaccin annuel conseillé"_s);
    QString error;
    ASSERT_TRUE(savePathologyNotes(path, notes, &error)) << error.toStdString();

    QTextDocument shown;
    loadPathologyNotes(path, shown);
    EXPECT_EQ(shown.toPlainText(), u"Vaccin annuel conseillé"_s);

    QTextDocument emptied;
    // Saving an empty document over existing notes removes the file. Loading the missing file must
    // then clear the text that shown still holds from the first load.
    ASSERT_TRUE(savePathologyNotes(path, emptied, &error));
    EXPECT_FALSE(QFile::exists(path));
    loadPathologyNotes(path, shown);
    EXPECT_TRUE(shown.isEmpty());

    // An empty editor with no file yet writes an empty document.
    ASSERT_TRUE(savePathologyNotes(path, emptied, &error));
    EXPECT_TRUE(QFile::exists(path));
    // The saves must leave nothing but the notes file, so a leftover temporary or backup file
    // fails here.
    EXPECT_EQ(filesUnder(sandbox.path()), QStringList{path});
}

TEST_F(PathologyNotesTest, notesBeyondTheBoundAreNeitherOpenedNorSavedAndTheFileStays) {
    const QString path = *pathologyNotesPath(documents.path(), u"Grippe"_s);
    // Seven bytes of header and one closing brace put this valid RTF 8 bytes over the bound.
    const QByteArray oversized = "{\\rtf1 " + QByteArray(kMostNotesBytes, 'a') + "}";
    {
        // The inner scope closes the file, which flushes the bytes to disk before they are loaded.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oversized);
    }
    QTextDocument shown;
    // Earlier content shows that a refused load still empties the document and does not leave
    // another file's notes on screen.
    shown.setPlainText(u"notes d'avant"_s);

    const QString error = loadPathologyNotes(path, shown);

    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(error, u"Les notes \"%1\" ne sont pas ouvertes : le fichier pèse 5 Mo, Symptora "
                     u"n'ouvre pas de notes de plus de 5 Mo.\r\nLe fichier reste tel quel ; "
                     u"ouvrez-le avec un traitement de texte pour l'alléger."_s.arg(path));

    QTextDocument tooLong;
    // The text alone is as long as the bound, so the RTF around it must take it over.
    tooLong.setPlainText(QString(kMostNotesBytes, u'a'));
    QString saveError;
    EXPECT_FALSE(savePathologyNotes(path, tooLong, &saveError));
    EXPECT_TRUE(saveError.startsWith(u"Les notes ne sont pas enregistrées dans \""_s + path +
                                     u"\" : elles pèseraient 5 Mo, plus que les 5 Mo"_s))
        << saveError.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing all bytes proves that the refused save did not truncate or replace the file.
    EXPECT_EQ(file.readAll(), oversized);
}

TEST_F(PathologyNotesTest, notesOfTooManyParagraphsAreNeitherOpenedNorSaved) {
    const QString path = *pathologyNotesPath(documents.path(), u"Grippe"_s);
    // At four bytes per paragraph, the roughly 200 000 paragraphs stay far below 5 MB, so it is
    // the paragraph limit that refuses the file.
    const QByteArray rtf =
        "{\\rtf1 " + QByteArray("\\par").repeated(kMostNotesParagraphs + 1) + "}";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rtf);
    }
    QTextDocument shown;

    const QString error = loadPathologyNotes(path, shown);

    EXPECT_TRUE(shown.isEmpty());
    // The message is checked in two parts, "200" and "000 paragraphes.", which leaves the
    // thousands separator between them open.
    EXPECT_TRUE(error.startsWith(u"Les notes \""_s + path +
                                 u"\" ne sont pas ouvertes : elles comptent plus de 200"_s))
        << error.toStdString();
    EXPECT_TRUE(error.contains(u"000 paragraphes."_s));

    QTextDocument tooMany;
    // A text with n line breaks has n + 1 paragraphs, so this is one over the limit.
    tooMany.setPlainText(QString(kMostNotesParagraphs, u'\n'));
    QString saveError;
    EXPECT_FALSE(savePathologyNotes(path, tooMany, &saveError));
    EXPECT_TRUE(saveError.contains(u"000 paragraphes."_s)) << saveError.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), rtf);
}

TEST_F(PathologyNotesTest, aLongReadingIsToldHowFarItIs) {
    const QString path = *pathologyNotesPath(documents.path(), u"Grippe"_s);
    QByteArray rtf = "{\\rtf1 ";
    // Ten bytes a line make about 1 MB in all: long enough for repeated progress calls, yet within
    // both limits.
    for (int i = 0; i < 100'000; ++i) {
        rtf += "ligne\\par ";
    }
    rtf += "}";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rtf);
    }
    QList<qint64> told;
    QTextDocument shown;

    EXPECT_EQ(loadPathologyNotes(path, shown,
                                 [&](qint64 done, qint64 total) {
                                     EXPECT_EQ(total, rtf.size());
                                     told.append(done);
                                 }),
              QString());

    // The last \par ends its paragraph without opening an empty one, hence 100 000 blocks and not
    // 100 001.
    EXPECT_EQ(shown.blockCount(), 100'000);
    ASSERT_GE(told.size(), 10);
    // Progress may repeat a value but must not go back, and its last value may not pass the file
    // size.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.last(), rtf.size());
}

} // namespace
