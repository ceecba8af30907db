/*
 * Runs SQL on the shared connection and reports failures as DbError. A caller sets the text, binds
 * the named values, then chooses how rows are taken: copied into memory by open, handed over one
 * at a time by stream, or discarded by execSql. All three go through run, which prepares, binds
 * and steps the statement. KbTransaction groups several such statements so that they are saved
 * together or not at all.
 */
#include "core/kb_query.h"

#include "core/db_error.h"
#include "core/db_failure.h"
#include "core/kb_connection.h"

#include <memory>
#include <sqlite3.h>

namespace symptora {

namespace {

// Finalizes the statement on every way out of run, including exceptions thrown while binding or by
// the row sink.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementGuard = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The French error for the engine's last failure on the connection's file.
DbError lastError(KbConnection& connection, sqlite3* db) {
    // The engine keeps only its latest error per connection, so this must be called before
    // anything else uses the handle. In run the error is built before the guard finalizes the
    // statement.
    return dbFailure(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)),
                     connection.path());
}

// An invalid or null QVariant is stored as SQL NULL. Types without a case of their own are stored
// as the text QVariant gives for them.
void bindOne(KbConnection& connection, sqlite3* db, sqlite3_stmt* statement, int index,
             const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes the engine take its own copy: utf8 is gone at the end of this
            // block, well before the statement is stepped.
            rc = sqlite3_bind_text(statement, index, utf8.constData(),
                                   static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK) {
        throw lastError(connection, db);
    }
}

// Follows the type of the stored value, not the declared column type, so one column can give
// different QVariant types from row to row. NULL becomes an invalid QVariant.
QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant();
    default: {
        // The text is fetched before its length, because fetching it may convert the value to
        // UTF-8 and change the byte count. fromUtf8 then copies it, as the engine's pointer does
        // not outlive the next step.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

} // namespace

// The connection is held by reference and must outlive the query.
KbQuery::KbQuery(KbConnection& connection) : connection_(connection) {
    // Never run as such: a harmless statement until a caller sets its own.
    sql_ = QStringLiteral("select * from report");
}

// Forgets the bound values as well, so bindValue has to come after setSql. Running the query
// leaves them in place, and it can be run again with the same values.
void KbQuery::setSql(const QString& sql) {
    sql_ = sql;
    bound_.clear();
    columns_.clear();
    columnByName_.clear();
    rows_.clear();
    current_ = 0;
}

void KbQuery::bindValue(const QString& name, const QVariant& value) {
    // "id" and ":id" both become ":id", the form in which the engine returns the parameter name
    // that run looks up.
    bound_.insert(name.startsWith(u':') ? name : QStringLiteral(":") + name, value);
}

template <typename RowSink> void KbQuery::run(RowSink&& sink) {
    sqlite3* db = connection_.handle();
    const QByteArray text = sql_.toUtf8();
    sqlite3_stmt* raw = nullptr;
    // The null last argument drops the position where parsing stopped, so one query runs one
    // statement: text after the first is not executed.
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &raw, nullptr) !=
        SQLITE_OK) {
        throw lastError(connection_, db);
    }
    StatementGuard statement(raw);
    // Blank text or a lone comment prepares without error but yields no statement.
    if (statement == nullptr) {
        throw DbError(QStringLiteral("Requête vide"));
    }
    const int parameterCount = sqlite3_bind_parameter_count(raw);
    // Parameters count from 1, and a name used several times has a single index, so it is bound
    // once. A missing value is an error, whereas a bound value the statement does not use is
    // ignored.
    for (int i = 1; i <= parameterCount; ++i) {
        const char* name = sqlite3_bind_parameter_name(raw, i);
        if (name == nullptr) {
            throw DbError(QStringLiteral("Paramètre sans nom dans la requête"));
        }
        const auto found = bound_.constFind(QString::fromUtf8(name));
        if (found == bound_.cend()) {
            throw DbError(QStringLiteral("Paramètre non lié : ") + QString::fromUtf8(name));
        }
        bindOne(connection_, db, raw, i, found.value());
    }
    for (;;) {
        // Stepping goes on until SQLITE_DONE even when the rows are not wanted, so that the
        // statement completes. If it fails midway, the sink has already received the earlier rows.
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW) {
            sink(raw);
        } else if (rc == SQLITE_DONE) {
            return;
        } else {
            throw lastError(connection_, db);
        }
    }
}

void KbQuery::open() {
    rows_.clear();
    columns_.clear();
    columnByName_.clear();
    current_ = 0;
    bool described = false;
    run([&](sqlite3_stmt* statement) {
        const int count = sqlite3_column_count(statement);
        // Columns are described when the first row arrives, so an empty result leaves columns_
        // empty.
        if (!described) {
            for (int c = 0; c < count; ++c) {
                const QString name = QString::fromUtf8(sqlite3_column_name(statement, c));
                columns_.append(name);
                columnByName_.insert(name.toLower(), c);
            }
            described = true;
        }
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(count));
        for (int c = 0; c < count; ++c) {
            row.push_back(columnValue(statement, c));
        }
        rows_.push_back(std::move(row));
    });
}

QVariant KbRow::value(int column) const {
    return columnValue(statement_, column);
}

// Compares names without regard to case and returns the first match. The index stays the same for
// the whole run, so a visitor can look it up once and reuse it.
int KbRow::column(const QString& name) const {
    const int count = sqlite3_column_count(statement_);
    for (int c = 0; c < count; ++c) {
        if (name.compare(QString::fromUtf8(sqlite3_column_name(statement_, c)),
                         Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    throw DbError(QStringLiteral("Colonne inconnue : ") + name);
}

void KbQuery::stream(const std::function<void(const KbRow&)>& visit) {
    rows_.clear();
    columns_.clear();
    columnByName_.clear();
    current_ = 0;
    // The KbRow reads straight from the live statement: it is valid only during the visit, and
    // nothing is stored for field to read afterwards.
    run([&](sqlite3_stmt* statement) { visit(KbRow(statement)); });
}

int KbQuery::execSql() {
    rows_.clear();
    current_ = 0;
    run([](sqlite3_stmt*) {});
    // The engine counts rows for INSERT, UPDATE and DELETE only; after another statement, such as
    // BEGIN, this is still the count of an earlier change.
    return sqlite3_changes(connection_.handle());
}

// The id belongs to the connection, not to this query, so read it before another insert runs on
// the same connection.
qint64 KbQuery::lastInsertId() const {
    return sqlite3_last_insert_rowid(connection_.handle());
}

int KbQuery::columnIndex(const QString& column) const {
    const auto found = columnByName_.constFind(column.toLower());
    if (found == columnByName_.cend()) {
        throw DbError(QStringLiteral("Colonne inconnue : ") + column);
    }
    return found.value();
}

QVariant KbQuery::field(const QString& column) const {
    // Tested before the column name, so that an empty result is reported as having no row and not
    // as an unknown column.
    if (eof()) {
        throw DbError(QStringLiteral("Aucune ligne courante pour la colonne ") + column);
    }
    return rows_[current_][static_cast<size_t>(columnIndex(column))];
}

QString KbQuery::fieldText(const QString& column) const {
    return field(column).toString();
}

bool KbQuery::fieldBool(const QString& column) const {
    const QVariant value = field(column);
    // NULL and text that is not a number count as false; any nonzero integer, such as -1, counts
    // as true.
    return value.isValid() && !value.isNull() && value.toLongLong() != 0;
}

int execStatement(KbConnection& connection, const QString& sql,
                  const QHash<QString, QVariant>& values) {
    KbQuery query(connection);
    query.setSql(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        query.bindValue(it.key(), it.value());
    }
    return query.execSql();
}

KbTransaction::KbTransaction(KbConnection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock at once, so any wait for another process happens here and not
    // halfway through the changes. If it throws, the object was never built and no ROLLBACK
    // follows. SQLite refuses a BEGIN inside an open transaction, so these objects cannot be
    // nested on one connection.
    execStatement(connection_, QStringLiteral("BEGIN IMMEDIATE"));
}

KbTransaction::~KbTransaction() {
    // Reached without a commit when the caller returns early or an exception unwinds the scope.
    if (!done_) {
        try {
            execStatement(connection_, QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
            // A destructor never throws; the engine has rolled back on its own if it failed.
        }
    }
}

void KbTransaction::commit() {
    execStatement(connection_, QStringLiteral("COMMIT"));
    // Set only once COMMIT has succeeded: if it throws, the destructor still rolls back.
    done_ = true;
}

} // namespace symptora
