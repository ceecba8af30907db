// Every way the knowledge-base file fails reaches the physician as a French sentence that
// says what happened and what to do, never as the engine's own words.
#include "core/db_error.h"
#include "core/db_failure.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "testlib/temp_kb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::test;

namespace {

// Opens for reading and writing because write-only would truncate the file, and the bytes outside
// the overwritten range must survive.
void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(offset);
    file.write(bytes);
}

// Runs what on a fresh knowledge base with a few sheets; returns the error it raised.
std::optional<DbError> failureOf(const std::function<void(TempKb&)>& what) {
    TempKb kb;
    // 200 notes of 500 characters fill many pages, which gives the damage case something to
    // destroy. One transaction saves them together, and it is committed before the failure is
    // provoked.
    KbTransaction filling(kb.connection());
    for (int i = 0; i < 200; ++i) {
        execStatement(kb.connection(),
                      QStringLiteral("insert into Fiche (ID, Notes) values (:id, :notes)"),
                      {{QStringLiteral("id"), QString::number(i)},
                       {QStringLiteral("notes"), QString(500, u'n')}});
    }
    filling.commit();
    // The filling stays outside the try, so an error there is not mistaken for the one under test.
    try {
        what(kb);
    } catch (const DbError& error) {
        return error;
    }
    return std::nullopt;
}

// Several cases close the connection first, so this read also has to open the file again.
void readSheets(KbConnection& connection) {
    KbQuery query(connection);
    query.setSql(QStringLiteral("select * from Fiche"));
    query.open();
}

// 20000 characters do not fit in one 4096-byte page, so the insert needs several new ones; the
// full-disk case relies on this.
void addSheet(KbConnection& connection) {
    execStatement(connection, QStringLiteral("insert into Fiche (ID, Notes) values ('x', :n)"),
                  {{QStringLiteral("n"), QString(20000, u'n')}});
}

TEST(DbFailure, eachFailureOfTheFileGetsItsOwnFrenchSentence) {
    struct Case {
        const char* name;
        std::function<void(TempKb&)> what;
        DbFailure kind;
        QString says;
    };
    const Case cases[] = {
        {"damaged pages",
         [](TempKb& kb) {
             // Closed first, so that the next read comes from the file and not from pages the
             // connection still holds.
             kb.connection().close();
             // Every page after the first: the tables' own pages are garbage now.
             overwrite(kb.path(), 4096, QByteArray(QFileInfo(kb.path()).size() - 4096, 'Z'));
             readSheets(kb.connection());
         },
         DbFailure::Damaged, QStringLiteral("est endommagé")},
        {"not a database",
         [](TempKb& kb) {
             kb.connection().close();
             // Destroys the header by which SQLite recognises its files. The kind is the same as
             // above, so this case checks another part of the sentence: the advice to keep the
             // file.
             overwrite(kb.path(), 0, QByteArray(4096, 'x'));
             readSheets(kb.connection());
         },
         DbFailure::Damaged,
         QStringLiteral("vos fiches patients, vos analyses et vos scores : ne "
                        "le supprimez pas")},
        {"held by another program",
         [](TempKb& kb) {
             KbConnection other(kb.path());
             // The second connection holds the file until the error leaves this lambda and
             // destroys it.
             execStatement(other, QStringLiteral("BEGIN EXCLUSIVE"));
             // A short wait, so the case fails quickly instead of sitting out the usual timeout.
             kb.connection().setBusyTimeout(50);
             readSheets(kb.connection());
         },
         DbFailure::Locked, QStringLiteral("utilisé par un autre programme")},
        {"write-protected",
         [](TempKb& kb) {
             // Makes this connection refuse writes without touching the file's permissions.
             execStatement(kb.connection(), QStringLiteral("PRAGMA query_only = 1"));
             addSheet(kb.connection());
         },
         DbFailure::ReadOnly, QStringLiteral("ne peuvent pas être enregistrées")},
        {"disk full",
         [](TempKb& kb) {
             KbQuery query(kb.connection());
             query.setSql(QStringLiteral("PRAGMA page_count"));
             query.open();
             execStatement(kb.connection(), QStringLiteral("PRAGMA max_page_count = ") +
                                                query.fieldText(QStringLiteral("page_count")));
             addSheet(kb.connection());
         },
         DbFailure::DiskFull, QStringLiteral("est plein")},
        {"missing",
         [](TempKb& kb) {
             kb.connection().close();
             // The read must report the missing file and not create an empty database in its
             // place.
             QFile::remove(kb.path());
             readSheets(kb.connection());
         },
         DbFailure::Missing, QStringLiteral("est introuvable")},
        {"a folder in its place",
         [](TempKb& kb) {
             kb.connection().close();
             QFile::remove(kb.path());
             // Shares its kind with the missing file; only the sentence tells the two apart.
             QDir().mkdir(kb.path());
             readSheets(kb.connection());
         },
         DbFailure::Missing, QStringLiteral("contient un dossier du même nom")},
        {"statement refused",
         [](TempKb& kb) {
             KbQuery query(kb.connection());
             // The dangling AND is a syntax error, so the statement fails on an intact file.
             query.setSql(QStringLiteral("select * from Data where I LIKE '%f%' AND"));
             query.open();
         },
         DbFailure::Statement, QStringLiteral("a refusé l'opération")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DbError> error = failureOf(c.what);
        // Stops here when nothing was raised, since the lines below dereference the error.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_TRUE(error->message().contains(c.says)) << error->message().toStdString();
        // The detail holds the engine's words, which must be kept but stay out of the message. An
        // empty detail would count as contained in any message, hence the check before the next
        // one.
        EXPECT_FALSE(error->detail().isEmpty());
        EXPECT_FALSE(error->message().contains(error->detail()));
    }
}

TEST(DbFailure, aDamagedFileNamesItsBackupWhenThereIsOne) {
    QTemporaryDir dir;
    const QString kb = dir.filePath(QStringLiteral("Data.kbx"));
    // Asked before the copy exists; the same call after its creation must name it.
    EXPECT_FALSE(dbFailureMessage(DbFailure::Damaged, kb).contains(QStringLiteral(".bak")));
    QFile backup(kb + QStringLiteral(".bak"));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    // An empty file is enough: its presence is what changes the message.
    backup.close();
    EXPECT_TRUE(dbFailureMessage(DbFailure::Damaged, kb)
                    .contains(QStringLiteral("Une copie de sauvegarde \"Data.kbx.bak\"")));
}

TEST(KbConnection, waitsForAnotherProgramsSaveInsteadOfFailing) {
    TempKb kb;
    KbConnection other(kb.path());
    // Takes the write lock at once, so the save below meets a file that is already held.
    execStatement(other, QStringLiteral("BEGIN IMMEDIATE"));
    execStatement(other, QStringLiteral("insert into Fiche (ID) values ('ailleurs')"));
    // Commits after 300 ms, while the main thread is expected to be waiting in its insert. It uses
    // other by reference, so the main thread leaves that connection alone until the thread has
    // ended.
    QThread* finisher = QThread::create([&other] {
        QThread::msleep(300);
        execStatement(other, QStringLiteral("COMMIT"));
    });
    finisher->start();

    EXPECT_NO_THROW(addSheet(kb.connection()));

    // Joined before the connection it uses goes out of scope.
    finisher->wait();
    delete finisher;
    KbQuery query(kb.connection());
    query.setSql(QStringLiteral("select * from Fiche"));
    query.open();
    // Both rows must be there: "ailleurs" from the other connection and "x" from the one that
    // waited.
    EXPECT_EQ(query.recordCount(), 2);
}

} // namespace
