#pragma once
// SQLite as the store uses it: owned connections and statements, SQLite's
// message for a failure, and connections that run nothing the file names.
#include "engine/result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace bram::prefs {

struct db_closer {
    void operator()(sqlite3* db) const;
};
using db_handle = std::unique_ptr<sqlite3, db_closer>;

struct stmt_finalizer {
    void operator()(sqlite3_stmt* stmt) const;
};
using stmt_handle = std::unique_ptr<sqlite3_stmt, stmt_finalizer>;

// A step on the file: done, or failed with SQLite's message. A failure that
// another program's lock caused is `locked`: trying again later may succeed.
// One the file's own layout refuses (a constraint, a column's type) is
// `refused`: the same rows will never go in.
struct db_attempt {
    result<void> outcome;
    bool locked = false;
    bool refused = false;

    bool ok() const { return outcome.ok(); }
    const std::string& message() const { return outcome.message(); }
};

// The failure of a step that ended with SQLite's code rc, described from db.
db_attempt failed_step(sqlite3* db, int rc);

// SQLite's message for the last failure, with the OS reason when there is one.
std::string describe(sqlite3* db);

// Runs sql, ignoring its rows; SQLITE_OK or the failing code.
int exec(sqlite3* db, const char* sql);

// Another connection holds the lock (SQLITE_BUSY or SQLITE_LOCKED).
bool is_busy(int rc);

// The content is not a sound database. Anything else (permissions, locks,
// I/O) says nothing about the file itself.
bool is_damage(int rc);

// Opens a connection on which no trigger, view or function named by the file
// itself ever runs: a file is only data until the store has checked it.
// Returns SQLite's code; out holds the connection even on failure, for its message.
int open_db(const std::filesystem::path& path, int flags, db_handle& out, int busy_timeout_ms);

// The text of a result column, empty for NULL.
std::string text_of(sqlite3_stmt* stmt, int column);

// Runs sql, calling on_row for each result row. Returns SQLITE_OK or the failing code.
int each_row(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& on_row);

}
