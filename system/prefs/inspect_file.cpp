#include "system/prefs/inspect_file.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <fstream>

namespace bram::prefs {

namespace {

inspection not_read(int rc, std::string reason)
{
    inspection result;
    result.outcome = is_busy(rc) ? verdict::busy : is_damage(rc) ? verdict::damaged : verdict::unavailable;
    result.reason = std::move(reason);
    return result;
}

inspection damaged(std::string reason)
{
    inspection result;
    result.outcome = verdict::damaged;
    result.reason = std::move(reason);
    return result;
}

// What in a database header makes SQLite refuse the file, for reading or
// for writing: a write version above 2 opens it read-only for good, a schema
// format above 4 is unsupported. Empty when the header is fine, or is none
// (SQLite's own checks judge a file that does not start as a database).
std::string header_problem(const std::filesystem::path& path)
{
    char header[100] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(header, sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return {};
    const auto byte = [&](int at) { return static_cast<int>(static_cast<unsigned char>(header[at])); };
    if (byte(18) > 2)
        return "its header allows no writes (write version " + std::to_string(byte(18)) + ")";
    if (byte(47) > 4)
        return "its header names an unsupported schema format (" + std::to_string(byte(47)) + ")";
    return {};
}

}

inspection inspect(const std::filesystem::path& path, int busy_timeout_ms)
{
    if (std::string problem = header_problem(path); !problem.empty())
        return damaged(std::move(problem));
    db_handle db;
    int rc = open_db(path, SQLITE_OPEN_READWRITE, db, busy_timeout_ms);
    sqlite3* raw = db.get();
    if (rc != SQLITE_OK)
        return not_read(rc, describe(raw));
    // Closing must not fold a write-ahead log into a file that turns out to
    // be bad, nor delete the log; attaching turns this back on.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string integrity;
    rc = each_row(raw, "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        if (integrity.empty())
            integrity = text_of(row, 0);
    });
    if (rc != SQLITE_OK)
        return not_read(rc, describe(raw));
    if (integrity != "ok")
        return damaged("integrity check: " + integrity);

    inspection result;
    layout_found& layout = result.layout;
    rc = each_row(raw, "PRAGMA user_version", [&](sqlite3_stmt* row) { layout.version = sqlite3_column_int(row, 0); });
    if (rc != SQLITE_OK)
        return not_read(rc, describe(raw));
    const bool newer = layout.version > layout_version;

    int objects = 0;
    std::string foreign;
    // Constraints, collations and indexes of its own make a layout other
    // than the store's, even with the same columns: such a table is rebuilt.
    bool own_sql = false;
    bool own_indexes = true;
    int record_tables = 0;
    rc = each_row(raw, "SELECT type, name, tbl_name, sql FROM sqlite_master", [&](sqlite3_stmt* row) {
        const std::string type = text_of(row, 0);
        const std::string name = text_of(row, 1);
        const std::string table = text_of(row, 2);
        ++objects;
        if (type == "table" && name == "prefs")
            own_sql = text_of(row, 3) == create_table_sql;
        if (type == "index" && table == "prefs" && name != "sqlite_autoindex_prefs_1")
            own_indexes = false;
        if (type == "table" && (name == "completions" || name == "glyphs_opened"))
            ++record_tables;
        // A newer version may add tables and indexes; triggers run code, so
        // no version may bring them. Indexes on prefs go with a rebuild.
        const bool ours = (type == "table" && is_store_table(name, layout.version))
            || (type == "index" && table == "prefs")
            || (type == "index" && name == "sqlite_autoindex_" + table + "_1" && is_store_table(table, layout.version))
            || (newer && (type == "table" || type == "index"));
        if (!ours && foreign.empty())
            foreign = type + " \"" + name + "\"";
    });
    if (rc != SQLITE_OK)
        return not_read(rc, describe(raw));
    if (!foreign.empty())
        return damaged("it holds a " + foreign + " the store did not make");

    std::vector<column_info> columns;
    rc = each_row(raw, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
        columns.push_back({text_of(row, 1), text_of(row, 2), sqlite3_column_int(row, 3) != 0,
                           sqlite3_column_int(row, 5)});
    });
    if (rc != SQLITE_OK)
        return not_read(rc, describe(raw));

    if (columns.empty()) {
        if (objects != 0)
            return damaged("it has no prefs table");
    } else {
        if (!is_compatible_layout(columns))
            return damaged("its prefs table does not hold text keys with whole-number values");
        layout.has_table = true;
        layout.rebuild = !newer && !(own_sql && own_indexes);
        rc = each_row(raw, "SELECT key, value FROM prefs", [&](sqlite3_stmt* row) {
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
                ++result.unreadable;
                return;
            }
            sqlite3_int64 value = sqlite3_column_int64(row, 1);
            if (value < INT_MIN || value > INT_MAX) {
                ++result.unreadable;
                return;
            }
            result.values[text_of(row, 0)] = static_cast<int>(value);
        });
        if (rc != SQLITE_OK)
            return not_read(rc, describe(raw));
    }
    // A newer version may keep its record differently; then it is left unread.
    if (record_tables == 2) {
        int bad = 0;
        layout.record_has_level = completions_have_level(raw);
        const char* const select = layout.record_has_level
            ? "SELECT screen, time, accuracy, level FROM completions ORDER BY rowid"
            : "SELECT screen, time, accuracy, NULL FROM completions ORDER BY rowid";
        rc = each_row(raw, select, [&](sqlite3_stmt* row) {
            const int accuracy_type = sqlite3_column_type(row, 2);
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER
                || (accuracy_type != SQLITE_NULL && accuracy_type != SQLITE_FLOAT && accuracy_type != SQLITE_INTEGER)) {
                ++bad;
                return;
            }
            completion c{text_of(row, 0), sqlite3_column_int64(row, 1), std::nullopt};
            if (accuracy_type != SQLITE_NULL)
                c.accuracy = sqlite3_column_double(row, 2);
            // A level that names none is kept as the row's only fault: the completion counts, as a trace.
            if (sqlite3_column_type(row, 3) != SQLITE_NULL) {
                const auto level = sqlite3_column_type(row, 3) == SQLITE_INTEGER
                    ? writing_level_from(sqlite3_column_int64(row, 3))
                    : std::nullopt;
                if (level)
                    c.level = *level;
                else
                    ++result.unknown_levels;
            }
            result.completions.push_back(std::move(c));
        });
        if (rc == SQLITE_OK)
            rc = each_row(raw, "SELECT screen FROM glyphs_opened", [&](sqlite3_stmt* row) {
                if (sqlite3_column_type(row, 0) == SQLITE_TEXT)
                    result.opened.insert(text_of(row, 0));
            });
        if (rc != SQLITE_OK && !newer) {
            if (is_busy(rc))
                return not_read(rc, describe(raw));
            return damaged("its record of finished glyphs cannot be read (" + describe(raw) + ")");
        }
        layout.has_record = rc == SQLITE_OK;
        if (!layout.has_record) {
            result.completions.clear();
            result.opened.clear();
        }
        result.unreadable_record = bad;
    }
    result.outcome = verdict::usable;
    result.db = std::move(db);
    return result;
}

}
