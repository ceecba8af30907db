/*
 * Checks saving a file whole, so that its content is replaced in one go and no temporary stays
 * behind. writeWholeFile reports failure with a full French message, while replaceWholeFile
 * returns only the reason. isInterruptedSave recognises, by name alone, the temporaries that a
 * broken-off save can leave, and gives back the name of the file being saved.
 */
#include "core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

// Gives empty bytes when the file cannot be opened, so a missing file fails the comparisons below
// instead of stopping the test.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(WholeFile, replacesTheFileKeepingItsPermissionsAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Apprentissage.syx"_s);
    ASSERT_TRUE(writeWholeFile(path, "premier\r\n"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    QString error;
    EXPECT_TRUE(writeWholeFile(path, "second\r\n", &error)) << error.toStdString();

    EXPECT_EQ(bytesOf(path), "second\r\n");
    // Qt reports the rights of the owner and of the current user separately. The test owns the
    // file, so the two flags set above read back as four.
    EXPECT_EQ(QFile::permissions(path),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Hidden is needed because the temporaries' names start with a dot and would otherwise be
    // missing from the list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"Apprentissage.syx"_s});
}

TEST(WholeFile, aLinkStaysALinkAndTheFileItPointsToIsReplaced) {
    QTemporaryDir dir;
    const QString target = dir.filePath(u"Notes/Grippe.rtf"_s);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"Notes"_s)));
    ASSERT_TRUE(writeWholeFile(target, "ancien"));
    const QString link = dir.filePath(u"Grippe.rtf"_s);
    ASSERT_TRUE(QFile::link(target, link));

    // Replacing the link's own path would turn it into a plain file and leave "ancien" in the
    // target.
    EXPECT_TRUE(writeWholeFile(link, "nouveau"));

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(target), "nouveau");
}

TEST(WholeFile, aFolderInTheFilesPlaceIsToldInFrenchAndLeftAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Apprentissage.syx"_s);
    ASSERT_TRUE(QDir().mkdir(path));

    QString error;
    EXPECT_FALSE(writeWholeFile(path, "x", &error));
    EXPECT_EQ(error, u"Impossible d'enregistrer le fichier \"%1\" : un dossier porte ce nom.\r\n"
                     u"Renommez ou déplacez ce dossier, puis recommencez."_s.arg(path));
    EXPECT_EQ(replaceWholeFile(path, "x"), u"un dossier porte ce nom"_s);
    EXPECT_TRUE(QFileInfo(path).isDir());
    // Only files are listed, so the folder itself does not count: an empty list means the refused
    // saves left no temporary.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    EXPECT_EQ(cannotReadMessage(path),
              u"Impossible de lire le fichier \"%1\" : c'est un dossier."_s.arg(path));
}

TEST(WholeFile, aSavesTemporaryIsToldFromEveryOtherName) {
    struct Case {
        const char* name;
        const char* saved; // nullptr: not a temporary
    };
    // A temporary is named ".~symptora~", the saved file's name, "~", six letters or digits, then
    // ".tmp". The saved name may contain dots but not be empty. The near misses break one part
    // each, such as five characters in "hRXCd", a dot in "hRX.dd", or "-" in place of the last
    // "~".
    const Case cases[] = {
        {".~symptora~Apparence.app~hRXCdd.tmp", "Apparence.app"},
        {".~symptora~Grippe.rtf.backup~0a9Zz1.tmp", "Grippe.rtf.backup"},
        {".~symptora~~~~~~~~.tmp", nullptr},
        {".~symptora~x~abcdef.tmp", "x"},
        {".~symptora~~abcdef.tmp", nullptr},
        {"Apparence.app.hRXCdd", nullptr},
        {"Apprentissage.syx.backup", nullptr},
        {".~symptora~Apparence.app~hRXCd.tmp", nullptr},
        {".~symptora~Apparence.app~hRX.dd.tmp", nullptr},
        {".~symptora~Apparence.app-hRXCdd.tmp", nullptr},
        {".~symptora~Apparence.app~hRXCdd.tmp~", nullptr},
    };
    for (const Case& c : cases) {
        QString saved;
        EXPECT_EQ(isInterruptedSave(QString::fromUtf8(c.name), &saved), c.saved != nullptr)
            << c.name;
        // The saved name is compared only for real temporaries; for other names nothing is
        // expected of it.
        if (c.saved != nullptr) {
            EXPECT_EQ(saved, QString::fromUtf8(c.saved));
        }
    }
}

} // namespace
