/*
 * Thin helpers over the SQLite C interface: handles that close themselves, result codes sorted
 * into busy and damaged, and queries run row by row. open_db sets up a connection before other
 * statements run on it. Error text is read from the connection, so describe and failed_step must
 * come before the next call on it.
 */
#include "system/prefs/sqlite_db.h"

#include <sqlite3.h>

#include <cstring>

namespace bram::prefs {

void db_closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void stmt_finalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

db_attempt failed_step(sqlite3* db, int rc)
{
    // The low byte of an extended code is its primary code: 2067, a unique constraint, gives 19,
    // SQLITE_CONSTRAINT.
    const int primary = rc & 0xff;
    return {fail(describe(db)), is_busy(rc), primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH};
}

std::string describe(sqlite3* db)
{
    // sqlite3_open_v2 leaves a null handle when it cannot allocate one.
    if (!db)
        return "out of memory";
    std::string text = sqlite3_errmsg(db);
    const int code = sqlite3_errcode(db);
    const bool from_os = code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_FULL
        || code == SQLITE_READONLY || code == SQLITE_PERM;
    // The system's error number belongs to the message only when the failure came from the file
    // system.
    if (int err = sqlite3_system_errno(db); from_os && err != 0)
        text += ": " + std::string(std::strerror(err));
    return text;
}

int exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

bool is_busy(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

bool is_damage(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

int open_db(const std::filesystem::path& path, int flags, db_handle& out, int busy_timeout_ms)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // A failed open usually still yields a handle, which must be closed and holds the error text,
    // so out owns it before rc is tested.
    out.reset(raw);
    if (rc != SQLITE_OK)
        return rc;
    // Triggers and views stored in the file are turned off before any query can set them running.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Zero while the app runs: a lock held elsewhere must never stall a frame.
    sqlite3_busy_timeout(raw, busy_timeout_ms);
    return SQLITE_OK;
}

std::string text_of(sqlite3_stmt* stmt, int column)
{
    // The text is fetched before its byte count, as fetching may convert the value. NULL becomes
    // an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

int each_row(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& on_row)
{
    sqlite3_stmt* raw = nullptr;
    // Only the first statement in sql is compiled; strings of several go through exec.
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    stmt_handle stmt(raw);
    if (rc != SQLITE_OK)
        return rc;
    // A failure midway comes after earlier rows have reached on_row, so the caller must discard
    // what it gathered.
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        on_row(raw);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}
