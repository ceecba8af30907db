#include "core/kb_file_check.h"

#include "core/db_failure.h"
#include "core/kb_connection.h"
#include "core/kb_query.h"

#include <QFileInfo>

namespace symptora {

namespace {

KbFileCheck failed(DbFailure kind, const QString& path) {
    return {kind, false, dbFailureMessage(kind, path)};
}

} // namespace

KbFileCheck checkKbFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) {
        return failed(DbFailure::Missing, path);
    }
    if (!file.isReadable()) {
        return failed(DbFailure::Unreadable, path);
    }
    try {
        KbConnection connection(path);
        KbQuery query(connection);
        // quick_check reads every page: a damaged file is refused here, not halfway through
        // the first search.
        query.setSql(QStringLiteral("PRAGMA quick_check(1)"));
        query.open();
        if (query.eof() ||
            query.field(QStringLiteral("quick_check")).toString() != QStringLiteral("ok")) {
            return failed(DbFailure::Damaged, path);
        }
        // An empty or truncated file can pass for an empty database: it has no tables.
        query.setSql(QStringLiteral("select count(*) as n from sqlite_master"));
        query.open();
        if (query.field(QStringLiteral("n")).toLongLong() == 0) {
            return failed(DbFailure::Damaged, path);
        }
        if (connection.isReadOnly() || !QFileInfo(file.absolutePath()).isWritable()) {
            return {std::nullopt, true, dbFailureMessage(DbFailure::ReadOnly, path)};
        }
    } catch (const DbError& error) {
        // A statement the engine refuses on a sound file is a damaged file as well here.
        const DbFailure kind =
            error.kind() == DbFailure::Statement ? DbFailure::Damaged : error.kind();
        return failed(kind, path);
    }
    return {};
}

} // namespace symptora
