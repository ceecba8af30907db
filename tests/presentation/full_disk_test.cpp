// Every writer of whole files on a disk that is full: the file it replaces keeps its content,
// and the physician reads in French that nothing was saved, and why.
#include "core/update_decision.h"
#include "core/whole_file.h"
#include "presentation/pathology_documentation.h"
#include "presentation/update_handoff.h"
#include "records/rich_text_codec.h"
#include "search/learning_list.h"
#include "small_disk.h"
#include "testlib/scripted_services.h"
#include "testlib/temp_kb.h"
#include "ui/appearance_file.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

// A missing or unreadable file gives the same empty array as an empty file, so comparing two
// results means something only if the first was read from a file with content.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, since the notes file lies three folders deep. A failed ASSERT
// here leaves this helper but not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives a test a small disk, emptied and ready to be filled. path() is public because the writers'
// lambdas hold a plain FullDisk reference, through which protected members are out of their reach.
class FullDisk : public ::testing::Test {
public:
    QString path(const QString& name) const { return root_.filePath(name); }

protected:
    void SetUp() override {
        if (smallDisk().folder.isEmpty()) {
            // Returns from SetUp and keeps the test body from running, so root_ is not pointed at
            // an empty path.
            GTEST_SKIP() << "no small disk can be mounted here ("
                         << smallDisk().unavailable.toStdString() << ")";
        }
        root_ = QDir(smallDisk().folder);
        // Takes away whatever the previous writer left, the filler included, so the disk has room
        // again.
        root_.removeRecursively();
        root_.mkpath(u"."_s);
    }

    void TearDown() override {
        // TearDown runs after a skip too. A QDir made from an empty path means the working
        // directory, which would then be removed with its content.
        if (!smallDisk().folder.isEmpty()) {
            QDir(smallDisk().folder).removeRecursively();
        }
    }


    // Takes every byte left: what is written next finds the disk full.
    void fillTheDisk() {
        QFile filler(path(u"filler"_s));
        // Unbuffered, so that the result of write() is what the disk took. A buffer could accept
        // 4096 bytes that the disk later refuses.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // Ends at the first block cut short or refused. The filler stays in place and keeps the
        // disk full until the folder is emptied.
        while (filler.write(block) == block.size()) {
        }
        QFile probe(path(u"probe"_s));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Checks with a second file that a new file finds no room for a block either. The probe is
        // removed afterwards, or leftOvers would report it.
        ASSERT_NE(probe.write(block), block.size()) << "the disk is not full";
        probe.remove();
    }

    // Nothing but the files the test put there: no temporary, no empty file left.
    QStringList leftOvers(const QStringList& expected) const {
        QStringList found;
        QDirIterator it(root_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = root_.relativeFilePath(it.next());
            // Names are relative to the root with forward slashes, the form used in Writer::file,
            // so the two compare directly.
            if (name != u"filler" && !expected.contains(name)) {
                found << name;
            }
        }
        return found;
    }

    QDir root_;
};

// A writer, given the file it replaces: returns what the physician reads.
struct Writer {
    const char* name;
    QString file; // relative to the disk's root
    std::function<QString(FullDisk&, const QString& path)> write;
};

TEST_F(FullDisk, everyWriterLeavesTheOldFileAndSaysInFrenchThatTheDiskIsFull) {
    // Small files, which the writes of a buffered file would have held back from the disk.
    const QByteArray oldContent = "Ancien contenu\r\n";
    TempKb kb;
    ScriptedDialogs dialogs;
    const Writer writers[] = {
        {"a whole file", u"Apparence.app"_s,
         [](FullDisk&, const QString& path) {
             QString error;
             EXPECT_FALSE(writeWholeFile(path, "Obsidian\r\n", &error));
             return error;
         }},
        {"the look", u"Apparence.app"_s,
         [](FullDisk&, const QString& path) {
             AppearanceFile appearance(path);
             QString error;
             EXPECT_FALSE(appearance.Save_Appearance(u"Obsidian"_s, &error));
             return error;
         }},
        {"the learning file", u"Apprentissage.syx"_s,
         [](FullDisk&, const QString& path) {
             LearningList learning({u"Grippe"_s, u"Fièvre"_s, u"+3"_s});
             QString error;
             EXPECT_FALSE(learning.save(path, &error));
             return error;
         }},
        {"the pathology's notes", u"Documents/Symptora/Notes/Grippe.rtf"_s,
         [&](FullDisk& test, const QString&) {
             // The notes file is derived from this folder and the pathology's name, and must come
             // out as the path in the table for the old content to be the file replaced.
             PathologyDocumentation doc(kb.connection(), dialogs, test.path(u"Documents"_s));
             doc.Get_Pathologie_Doc(u"Grippe"_s);
             QTextCursor(&doc.notes()).insertText(u"Surveiller la température. "_s);
             // Forgets anything shown while the notes were loaded, so the message counted below
             // comes from the save.
             dialogs.shown.clear();
             doc.saveNotes();
             // No message, or more than one, gives an empty string, which fails the text checks
             // below.
             return dialogs.shown.size() == 1 ? dialogs.shown.front().text : QString();
         }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        // The framework calls SetUp once per test, but the writers share this one, so the disk is
        // emptied by hand before each of them.
        SetUp();
        const QString path = this->path(writer.file);
        writeFile(path,
                  writer.file.endsWith(u".rtf"_s) ? "{\\rtf1 Ancien contenu\\par}" : oldContent);
        // Old content is written and read back before the disk is filled, because afterwards there
        // would be no room to put it there.
        const QByteArray before = bytesOf(path);
        fillTheDisk();

        const QString said = writer.write(*this, path);

        EXPECT_EQ(bytesOf(path), before);
        EXPECT_TRUE(said.startsWith(u"Impossible d'enregistrer le fichier \""_s +
                                    QDir::toNativeSeparators(path) +
                                    u"\" : le disque est plein."_s))
            << said.toStdString();
        EXPECT_TRUE(said.contains(u"Le fichier garde son contenu précédent."_s));
        EXPECT_TRUE(said.contains(u"Libérez de la place sur le disque"_s));
        EXPECT_FALSE(said.contains(u"space"_s)) << "no English words";
        EXPECT_EQ(leftOvers({writer.file}), QStringList());
    }
}

TEST_F(FullDisk, theHandOverToTheUpdaterStopsWithAMessageAndLeavesNoHandOffFile) {
    // The updater must exist before the disk fills up, so that the hand-off file is what fails and
    // not a missing program.
    writeFile(path(updaterFileName()), "programme");
    fillTheDisk();
    ScriptedDialogs dialogs;
    RecordingStarter starter;

    EXPECT_FALSE(
        handOverToUpdater(u"3.6"_s, u"3.5"_s, {root_.path(), root_.path()}, QDate(2026, 12, 18),
                          starter, dialogs));

    // The updater is not started once its hand-off file could not be written, and no part of that
    // file stays behind.
    EXPECT_TRUE(starter.started.empty());
    EXPECT_FALSE(QFile::exists(path(QString::fromUtf16(kHandOffFileName))));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown.front().icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.shown.front().text.contains(u"Update.tmp\" : le disque est plein."_s))
        << dialogs.shown.front().text.toStdString();
    EXPECT_EQ(leftOvers({updaterFileName()}), QStringList());
}

} // namespace
