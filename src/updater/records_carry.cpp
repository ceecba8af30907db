/*
 * Carries records from an old knowledge base into the new one that replaces it. carryRecords opens
 * the new SQLite file, attaches the old one under the schema name "old" and copies three tables
 * and one setting inside a single transaction, so a failure while copying leaves the new file's
 * rows as they were. The helpers report trouble by throwing SqlError, which carryRecords turns
 * into its error text. The version label in the first page is outside SQL, so it is saved before
 * the database is opened and compared after it is closed.
 */
#include "updater/records_carry.h"

#include <QFile>
#include <QStringList>
#include <memory>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace symptora::updater {

namespace {

// The label lies in the last 112 bytes of the first 4096-byte page.
constexpr qint64 kLabelOffset = 4096 - 112;
// With the offset this covers bytes 3984 to 4095 of the file.
constexpr qint64 kLabelBytes = 112;

struct HandleCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, HandleCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Used only within this file: carryRecords catches it, so it never reaches a caller.
class SqlError {
public:
    explicit SqlError(QString message) : message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// On failure SQLite leaves raw null, so there is no statement to finalize before throwing.
Statement prepare(sqlite3* db, const QString& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK) {
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    return Statement(raw);
}

void exec(sqlite3* db, const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied before sqlite3_free releases SQLite's own message.
        const QString text = QString::fromUtf8(message != nullptr ? message : "?");
        sqlite3_free(message);
        throw SqlError(text);
    }
}

// Identifiers cannot be bound as parameters, so they are quoted: a"b becomes "a""b".
QString quoted(const QString& identifier) {
    QString escaped = identifier;
    escaped.replace(u'"', u"\"\""_s);
    return u'"' + escaped + u'"';
}

// A table that does not exist gives no rows and so an empty list, which the callers use as their
// existence test. schema is inserted unquoted and must be a plain name such as main or old.
QStringList columns(sqlite3* db, const QString& schema, const QString& table) {
    Statement statement =
        prepare(db, u"PRAGMA "_s + schema + u".table_info("_s + quoted(table) + u")"_s);
    QStringList names;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        // Column 1 of table_info is the column's name.
        names.append(QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1))));
    }
    return names;
}

// Replaces the new table's rows with the old ones, over the columns both files have. If the new
// table has A, B, C and the old one A, B, D, then A and B are copied, C takes its default and D is
// dropped.
void copyTable(sqlite3* db, const QString& table) {
    const QStringList wanted = columns(db, u"main"_s, table);
    const QStringList available = columns(db, u"old"_s, table);
    if (wanted.isEmpty() || available.isEmpty()) {
        // A table one file lacks holds nothing to carry.
        return;
    }
    QStringList shared;
    for (const QString& column : wanted) {
        if (available.contains(column)) {
            shared.append(quoted(column));
        }
    }
    if (shared.isEmpty()) {
        return;
    }
    const QString list = shared.join(u", "_s);
    // Rows shipped in the new file go first, so they neither mix nor collide with the old ones.
    // The caller's transaction brings them back if the insert fails.
    exec(db, u"DELETE FROM main."_s + quoted(table));
    exec(db, u"INSERT INTO main."_s + quoted(table) + u" ("_s + list + u") SELECT "_s + list +
                 u" FROM old."_s + quoted(table));
}

void copySetting(sqlite3* db, const QString& key) {
    if (columns(db, u"old"_s, u"Prm"_s).isEmpty() || columns(db, u"main"_s, u"Prm"_s).isEmpty()) {
        return;
    }
    Statement read = prepare(db, u"SELECT V FROM old.Prm WHERE T = ?1"_s);
    const QByteArray keyUtf8 = key.toUtf8();
    sqlite3_bind_text(read.get(), 1, keyUtf8.constData(), -1, SQLITE_TRANSIENT);
    // With no such setting in the old file, the new file keeps its own value.
    if (sqlite3_step(read.get()) != SQLITE_ROW) {
        return;
    }
    const QByteArray value(reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0)),
                           sqlite3_column_bytes(read.get(), 0));
    // The update runs first and the insert only when it changed no row, so this works without a
    // unique index on T. Both statements use ?1 for the key and ?2 for the value.
    for (const QString& sql : {u"UPDATE main.Prm SET V = ?2 WHERE T = ?1"_s,
                               u"INSERT INTO main.Prm (T, V) VALUES (?1, ?2)"_s}) {
        Statement write = prepare(db, sql);
        sqlite3_bind_text(write.get(), 1, keyUtf8.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(write.get(), 2, value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(write.get()) != SQLITE_DONE) {
            throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        if (sqlite3_changes(db) > 0) {
            return;
        }
    }
}

QByteArray readLabel(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kLabelOffset)) {
        return {};
    }
    return file.read(kLabelBytes);
}

// ReadWrite opens the file without truncating it, so only the label's bytes are overwritten.
bool restoreLabel(const QString& path, const QByteArray& label) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(kLabelOffset) &&
           file.write(label) == label.size();
}

} // namespace

bool carryRecords(const QString& oldKb, const QString& newKb, QString* error) {
    if (!QFile::exists(oldKb) || !QFile::exists(newKb)) {
        *error = u"fichier de base de connaissance introuvable"_s;
        return false;
    }
    const QByteArray label = readLabel(newKb);
    try {
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(newKb.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // Owned before rc is checked, because SQLite usually returns a handle even for a failed
        // open and it must be closed. It closes when the try block ends, ahead of the label check.
        Handle db(raw);
        if (rc != SQLITE_OK) {
            throw SqlError(raw != nullptr ? QString::fromUtf8(sqlite3_errmsg(raw))
                                          : u"mémoire insuffisante"_s);
        }
        // Waits up to 10 seconds for another connection's lock before a statement fails as busy.
        sqlite3_busy_timeout(db.get(), 10000);
        {
            // Binding the path spares escaping quotes in folder names. The inner block finalizes
            // the statement before the transaction starts.
            Statement attach = prepare(db.get(), u"ATTACH DATABASE ?1 AS old"_s);
            const QByteArray oldPath = oldKb.toUtf8();
            sqlite3_bind_text(attach.get(), 1, oldPath.constData(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(attach.get()) != SQLITE_DONE) {
                throw SqlError(QString::fromUtf8(sqlite3_errmsg(db.get())));
            }
        }
        // ATTACH and DETACH are not allowed inside a transaction, so they stand on either side of
        // it. IMMEDIATE takes the write lock now rather than at the first DELETE.
        exec(db.get(), u"BEGIN IMMEDIATE"_s);
        try {
            for (const QString& table : {u"Fiche"_s, u"diagnostics_parallele"_s, u"Score"_s}) {
                copyTable(db.get(), table);
            }
            copySetting(db.get(), u"PX_EXE_Path"_s);
            exec(db.get(), u"COMMIT"_s);
        } catch (const SqlError&) {
            // The rollback's own result is ignored, so that the error reported is the one that
            // stopped the copy.
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        exec(db.get(), u"DETACH DATABASE old"_s);
    } catch (const SqlError& failure) {
        *error = failure.message();
        return false;
    }
    // SQLite keeps reserved bytes as it found them; checked all the same, since a lost label
    // makes the program refuse its knowledge base.
    if (!label.isEmpty() && readLabel(newKb) != label && !restoreLabel(newKb, label)) {
        *error = u"l'étiquette de version du fichier n'a pas pu être conservée"_s;
        return false;
    }
    return true;
}

} // namespace symptora::updater
