#pragma once
// The store's layout in the file and how an older one becomes it. The
// layout's version is kept in PRAGMA user_version. Version 1: the table
// prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) and nothing else.
// Version 2 adds the record of finished glyphs: completions(screen TEXT NOT
// NULL, time INTEGER NOT NULL, accuracy REAL), one row per completion, and
// glyphs_opened(screen TEXT PRIMARY KEY). Version 3 adds the level each
// completion was written at: completions.level INTEGER (0 trace, 1 starts,
// 2 write; NULL, as in every row of an older file, is a trace).
#include "system/prefs/sqlite_db.h"

#include <string>
#include <string_view>
#include <vector>

namespace bram::prefs {

constexpr int layout_version = 3;

constexpr const char* create_table_sql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
// Touches only the key and value columns, so the other columns of a newer
// layout keep what they hold.
constexpr const char* upsert_sql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// A count goes up in the file itself, so copies running at once never
// count over each other: ?2 is added to the stored value. A value that is no
// int reads as 0, so it counts from there; the sum stops at INT_MAX.
constexpr const char* add_count_sql =
    "INSERT INTO prefs(key, value) VALUES(?1, min(?2, 2147483647)) ON CONFLICT(key) DO UPDATE SET value ="
    " min(2147483647, ?2 + CASE WHEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647"
    " THEN value ELSE 0 END)"
    " RETURNING value";
// The record of finished glyphs, added by version 2.
constexpr const char* create_record_sql =
    "CREATE TABLE IF NOT EXISTS completions(screen TEXT NOT NULL, time INTEGER NOT NULL, accuracy REAL, level INTEGER);"
    "CREATE TABLE IF NOT EXISTS glyphs_opened(screen TEXT PRIMARY KEY);";
// Version 3: the level of each completion, added to a record that has none.
constexpr const char* add_level_sql = "ALTER TABLE completions ADD COLUMN level INTEGER";
constexpr const char* add_completion_sql =
    "INSERT INTO completions(screen, time, accuracy, level) VALUES(?1, ?2, ?3, ?4)";
// A newer version's record without a level column is added to as version 2 did.
constexpr const char* add_completion_without_level_sql =
    "INSERT INTO completions(screen, time, accuracy) VALUES(?1, ?2, ?3)";
constexpr const char* add_opened_sql = "INSERT OR IGNORE INTO glyphs_opened(screen) VALUES(?1)";

// One row of PRAGMA table_info.
struct column_info {
    std::string name;
    std::string type;
    bool not_null;
    int pk;
};

// The tables a file of the given layout version holds. A version that adds
// a table names it here and creates it in migrate().
bool is_store_table(std::string_view name, int version);

// Text keys and integer values, whatever else the table has: SQLite's type
// affinity rules decide what "text" and "integer" columns are.
bool is_compatible_layout(const std::vector<column_info>& columns);

// What a file holds of the layout, as inspection found it.
struct layout_found {
    int version = 0;      // PRAGMA user_version
    bool rebuild = false; // a compatible prefs table to be rewritten as the current one
    bool has_table = false;
    bool has_record = false; // the record's tables of this layout
    bool record_has_level = false; // its completions keep their level (version 3)
};

// Whether the file's completions table has the level column of version 3.
bool completions_have_level(sqlite3* db);

// Whether a file as found must be migrated: a newer version's file is used as
// it is, its layout is its own.
bool needs_migration(const layout_found& found);

// Brings a file of an older or compatible layout to the current version in
// one transaction. Each version adds its step here, so a store of any older
// version keeps every value it holds. Returns SQLITE_OK or the failing code,
// with the transaction rolled back.
int migrate(sqlite3* db, const layout_found& found);

}
