// The shared query of the knowledge base: one statement at a time, every outside value bound.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

struct sqlite3_stmt;

namespace symptora {

class KbConnection;

// The row being read by KbQuery::stream(), valid during the call only.
class KbRow {
public:
    explicit KbRow(sqlite3_stmt* statement) : statement_(statement) {}
    // The value of a column as field() would give it, by position.
    QVariant value(int column) const;
    QString text(int column) const { return value(column).toString(); }
    // The position of a column found by name ignoring case; throws DbError when unknown.
    int column(const QString& name) const;

private:
    sqlite3_stmt* statement_;
};

// Runs one statement on the connection. A selection is read whole when it is opened
// (a static cursor: the row count is known, rows are walked first to last), so the
// query never holds a database lock while the caller works on the rows.
class KbQuery {
public:
    explicit KbQuery(KbConnection& connection);

    // Replaces the statement; the previous rows and bound values are dropped.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }

    // Binds a value to a named parameter of the statement (":name").
    void bindValue(const QString& name, const QVariant& value);

    // Runs the selection and loads its rows; throws DbError when the engine rejects it.
    void open();
    // Runs the selection and hands each row to visit as it is read, keeping none: for a
    // selection read once and too large to hold whole. Throws DbError as open() does.
    void stream(const std::function<void(const KbRow&)>& visit);
    // Runs a statement that returns no rows; returns the number of rows changed.
    int execSql();
    // Rowid of the last row inserted through this connection.
    qint64 lastInsertId() const;

    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool eof() const { return current_ >= rows_.size(); }
    void first() { current_ = 0; }
    void next() {
        if (current_ < rows_.size()) {
            ++current_;
        }
    }

    // Column of the current row, found by name ignoring case. Throws DbError for an
    // unknown column or when no row is current.
    QVariant field(const QString& column) const;
    QString fieldText(const QString& column) const;
    bool fieldBool(const QString& column) const;
    QStringList columnNames() const { return columns_; }

private:
    template <typename RowSink> void run(RowSink&& sink);
    int columnIndex(const QString& column) const;

    KbConnection& connection_;
    QString sql_;
    QHash<QString, QVariant> bound_;
    QStringList columns_;
    QHash<QString, int> columnByName_;
    std::vector<std::vector<QVariant>> rows_;
    size_t current_ = 0;
};

// Runs a statement returning no rows, with named values bound: the common one-liner.
int execStatement(KbConnection& connection, const QString& sql,
                  const QHash<QString, QVariant>& values = {});

// Holds a transaction open and rolls it back when it is left without commit().
class KbTransaction {
public:
    explicit KbTransaction(KbConnection& connection);
    ~KbTransaction();
    KbTransaction(const KbTransaction&) = delete;
    KbTransaction& operator=(const KbTransaction&) = delete;

    void commit();

private:
    KbConnection& connection_;
    bool done_ = false;
};

} // namespace symptora
