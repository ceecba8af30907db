/*
 * Builds, in temporary folders and a local server, the two sides that an update joins, and checks
 * the result. A knowledge base is made once per version and set of statements and then reused as
 * bytes, both for the installed 3.5 and for the published 3.6. The release packs its files, signs
 * them with its own key and serves both answers; settingsFor then ties that server and public key
 * to a program folder. The programs' bytes differ between the two versions, which lets the final
 * check tell old from new.
 */
#include "update_fixture.h"

#include "core/kb_query.h"
#include "core/version_label.h"
#include "testlib/temp_kb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace symptora::test {

QByteArray knowledgeBaseBytes(const QString& versionText, const QStringList& statements) {
    // Making a base takes a good half second; the tests that install a hundred times share them.
    static QHash<QStringList, QByteArray> made;
    const QStringList key = QStringList{versionText} + statements;
    if (const auto found = made.constFind(key); found != made.cend()) {
        return *found;
    }
    TempKb kb;
    for (const QString& statement : statements) {
        execStatement(kb.connection(), statement);
    }
    // The base is closed before it is labelled and read as a plain file, so that what SQLite wrote
    // is complete on disk.
    kb.connection().close();
    writeVersionLabel(kb.path(), versionText);
    QFile file(kb.path());
    file.open(QIODevice::ReadOnly);
    return made[key] = file.readAll();
}

// Folders get an entry too, with a trailing '/' and no bytes, so an empty folder left behind makes
// two snapshots differ. A file that cannot be opened is left out.
QMap<QString, QByteArray> folderContents(const QString& folder) {
    QMap<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (it.fileInfo().isDir()) {
            contents.insert(root.relativeFilePath(path) + QLatin1Char('/'), {});
        } else if (file.open(QIODevice::ReadOnly)) {
            contents.insert(root.relativeFilePath(path), file.readAll());
        }
    }
    return contents;
}

InstalledProgram::InstalledProgram() {
    write(QStringLiteral("Data.kbx"), knowledgeBaseBytes(QStringLiteral("3.5"), kPhysicianRecords));
    write(QStringLiteral("Symptora"), "old main program");
    write(QStringLiteral("Update"), "old updater");
    write(QStringLiteral("Apparence.app"), "Obsidian\r\n");
    write(QStringLiteral("Apprentissage.syx"), "Grippe\r\nFièvre\r\n2\r\n");
}

void InstalledProgram::write(const QString& name, const QByteArray& bytes) const {
    // The parent folder is made first: "docs/a.txt" needs "docs", while a bare name gives ".",
    // which exists.
    QDir(dir.path()).mkpath(QFileInfo(name).path());
    QFile out(file(name));
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
}

// A missing file reads as empty, just like an empty one, so absence has to be tested with
// QFile::exists.
QByteArray InstalledProgram::read(const QString& name) const {
    QFile in(file(name));
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

PublishedRelease::PublishedRelease(QList<updater::PackageFile> files) {
    publish(files);
}

QList<updater::PackageFile> PublishedRelease::defaultFiles() {
    return {
        {QStringLiteral("Data.kbx"),
         knowledgeBaseBytes(QStringLiteral("3.6"),
                            {QStringLiteral("INSERT INTO Fiche (ID, S) VALUES ('Exemple', 'f')")})},
        {QStringLiteral("Symptora"), "new main program", 0100755},
        {QStringLiteral("Update"), "new updater", 0100755},
        {QStringLiteral("docs/Nouveautés.txt"), "Version 3.6\r\n"},
        // The physician's own look and learning are never replaced.
        {QStringLiteral("Apparence.app"), "Cyan Dusk\r\n"},
        {QStringLiteral("Apprentissage.syx"), ""},
    };
}

void PublishedRelease::publish(const QList<updater::PackageFile>& files) {
    package = updater::writePackage(files).value();
    serve(package, updater::signPackage(package, keys.secretKey));
}

void PublishedRelease::serve(const QByteArray& bytes, const QByteArray& signature) {
    server.answer("/Files/Other/Update.syx", {200, bytes});
    server.answer("/Files/Other/Update.syx.sig", {200, signature});
}

updater::UpdateSettings PublishedRelease::settingsFor(const QString& folder) const {
    updater::UpdateSettings settings;
    settings.folder = folder;
    settings.host = server.host();
    settings.publicKeyHex = keys.publicKey.toHex();
    return settings;
}

// Returns the first column of the first row. A file that does not open, a faulty statement, no row
// and a NULL all give an empty string, so a comparison with real text fails in each case.
QString queryText(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    // The statement must go first: sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// The label of the base decides which release is expected, and the programs must agree with it: a
// base at 3.6 beside "old updater" is a mix and fails. The ASSERT leaves only this function, not
// the calling test.
void expectOneWholeReleaseWithTheSheets(const InstalledProgram& program) {
    const auto label = readVersionLabel(program.file(QStringLiteral("Data.kbx")));
    ASSERT_TRUE(label.has_value());
    EXPECT_TRUE(queryText(program.file(QStringLiteral("Data.kbx")),
                          "SELECT group_concat(ID, '|') FROM Fiche")
                    .contains(QStringLiteral("Dupont")));
    const bool isNew = label->versionText == QStringLiteral("3.6");
    EXPECT_TRUE(isNew || label->versionText == QStringLiteral("3.5"));
    EXPECT_EQ(program.read(QStringLiteral("Symptora")),
              isNew ? QByteArray("new main program") : QByteArray("old main program"));
    EXPECT_EQ(program.read(QStringLiteral("Update")),
              isNew ? QByteArray("new updater") : QByteArray("old updater"));
    EXPECT_EQ(QFile::exists(program.file(QStringLiteral("docs/Nouveautés.txt"))), isNew);
    EXPECT_EQ(QFile::exists(program.file(QStringLiteral("docs"))), isNew);
    EXPECT_EQ(program.read(QStringLiteral("Apparence.app")), QByteArray("Obsidian\r\n"));
    for (const char* gone : {"Update.journal", "Update.previous", "Update.staging"}) {
        EXPECT_FALSE(QFile::exists(program.file(QString::fromLatin1(gone)))) << gone;
    }
}

} // namespace symptora::test
