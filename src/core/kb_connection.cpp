#include "core/kb_connection.h"

#include "core/db_error.h"
#include "core/db_failure.h"
#include "core/like_matcher.h"
#include "core/listed_sign.h"

#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace symptora {

namespace {

QString sqliteMessage(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Decodes a UTF-8 argument of the like function.
std::u32string_view utf32Argument(sqlite3_value* value, std::u32string& buffer) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    buffer.clear();
    if (text != nullptr) {
        LikePattern::decodeUtf8(
            std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value))), buffer, false);
    }
    return buffer;
}

void deletePattern(void* pattern) {
    delete static_cast<LikePattern*>(pattern);
}

// like(pattern, text [, escape]): what "text LIKE pattern" calls.
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(context, 0));
    if (pattern == nullptr) {
        std::u32string escapeBuffer;
        char32_t escape = 0;
        if (argc == 3) {
            const std::u32string_view e = utf32Argument(argv[2], escapeBuffer);
            if (e.size() != 1) {
                sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
                return;
            }
            escape = e.front();
        }
        std::u32string raw;
        utf32Argument(argv[0], raw);
        // The compiled pattern is kept by SQLite for as long as the argument is constant.
        pattern = new LikePattern(raw, escape);
        sqlite3_set_auxdata(context, 0, pattern, deletePattern);
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(context, 0));
        if (pattern == nullptr) {
            // SQLite refused to keep it (out of memory) and has already released it.
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const std::string_view utf8(bytes, static_cast<size_t>(sqlite3_value_bytes(argv[1])));
    sqlite3_result_int(context, pattern->matchesUtf8(utf8) ? 1 : 0);
}

void lenFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    // Length in UTF-16 units, as the program counts characters of its own strings.
    sqlite3_result_int(context, static_cast<int>(QString::fromUtf8(text, bytes).size()));
}

QString textArgument(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

// listed(S, name): the sign lines S list the sign name exactly (ignoring case).
void listedFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int(context, listsSign(textArgument(argv[0]), textArgument(argv[1])) ? 1 : 0);
}

void check(sqlite3* db, int rc, const QString& what) {
    if (rc != SQLITE_OK) {
        throw DbError(what + QStringLiteral(" : ") + sqliteMessage(db));
    }
}

struct HandleCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using HandleGuard = std::unique_ptr<sqlite3, HandleCloser>;

} // namespace

void registerKbFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    check(db,
          sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr),
          QStringLiteral("like"));
    check(db,
          sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr),
          QStringLiteral("like"));
    check(db, sqlite3_create_function(db, "len", 1, flags, nullptr, lenFunction, nullptr, nullptr),
          QStringLiteral("len"));
    check(
        db,
        sqlite3_create_function(db, "listed", 2, flags, nullptr, listedFunction, nullptr, nullptr),
        QStringLiteral("listed"));
}

KbConnection::KbConnection(QString path) : path_(std::move(path)) {}

KbConnection::~KbConnection() {
    close();
}

sqlite3* KbConnection::handle() {
    if (db_ != nullptr) {
        return db_;
    }
    // Never VACUUM this file: the version label lives in the reserved bytes of page 1,
    // and a rebuilt file would lose it.
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path_.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    HandleGuard guard(raw);
    if (rc != SQLITE_OK) {
        const QString reason =
            raw != nullptr ? sqliteMessage(raw) : QStringLiteral("out of memory");
        throw dbFailure(rc, reason, path_, true);
    }
    // The knowledge-base tool or the updater may read or write the file while the program
    // does: each waits for the other's lock instead of failing at once.
    sqlite3_busy_timeout(raw, busyTimeoutMs_);
    registerKbFunctions(raw);
    db_ = guard.release();
    return db_;
}

bool KbConnection::isReadOnly() {
    return sqlite3_db_readonly(handle(), "main") == 1;
}

void KbConnection::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    if (db_ != nullptr) {
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
    }
}

void KbConnection::close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void KbConnection::createFile(const QString& path) {
    if (QFileInfo::exists(path)) {
        throw DbError(QStringLiteral("Le fichier \"%1\" existe déjà").arg(path));
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    HandleGuard guard(raw);
    if (rc != SQLITE_OK) {
        throw DbError(QStringLiteral("Impossible de créer le fichier \"%1\"").arg(path));
    }
    check(raw,
          sqlite3_exec(raw, "PRAGMA page_size = 4096; PRAGMA journal_mode = DELETE;", nullptr,
                       nullptr, nullptr),
          QStringLiteral("page_size"));
    int reserve = kReservedBytes;
    // Must run while the file is still empty: afterwards the page layout is fixed.
    check(raw, sqlite3_file_control(raw, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve),
          QStringLiteral("reserve bytes"));
    // Writing the schema cookie materialises page 1 with the reserved area.
    check(raw, sqlite3_exec(raw, "PRAGMA user_version = 1;", nullptr, nullptr, nullptr),
          QStringLiteral("user_version"));
}

} // namespace symptora
