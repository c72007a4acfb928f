#include "system/prefs/prefs_layout.h"

#include <sqlite3.h>

#include <cctype>

namespace bram::prefs {

namespace {

bool same_word(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool has_word(std::string_view text, std::string_view word)
{
    if (word.size() > text.size())
        return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
        if (same_word(text.substr(i, word.size()), word))
            return true;
    return false;
}

const column_info* find_column(const std::vector<column_info>& columns, std::string_view name)
{
    for (const auto& c : columns)
        if (same_word(c.name, name))
            return &c;
    return nullptr;
}

}

bool completions_have_level(sqlite3* db)
{
    bool found = false;
    each_row(db, "PRAGMA table_info(completions)", [&](sqlite3_stmt* row) {
        found = found || same_word(text_of(row, 1), "level");
    });
    return found;
}

bool is_store_table(std::string_view name, int version)
{
    return name == "prefs" || (version >= 2 && (name == "completions" || name == "glyphs_opened"));
}

bool is_compatible_layout(const std::vector<column_info>& columns)
{
    const column_info* key = find_column(columns, "key");
    const column_info* value = find_column(columns, "value");
    if (!key || !value)
        return false;
    const bool text_key = key->type.empty() || has_word(key->type, "CHAR") || has_word(key->type, "CLOB")
        || has_word(key->type, "TEXT");
    const bool integer_value = has_word(value->type, "INT") || same_word(value->type, "NUMERIC");
    return text_key && integer_value;
}

bool needs_migration(const layout_found& found)
{
    const bool newer = found.version > layout_version;
    return !newer
        && (found.version < layout_version || found.rebuild || !found.has_table || !found.has_record
            || !found.record_has_level);
}

int migrate(sqlite3* db, const layout_found& found)
{
    if (int rc = exec(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return rc;
    auto step = [&](const char* sql) { return exec(db, sql); };
    int rc = SQLITE_OK;
    if (!found.has_table) {
        rc = step(create_table_sql);
    } else if (found.rebuild) {
        // Rows whose key is not text or whose value is not an int read as 0
        // already; they are not carried into the new table.
        // The old table moves aside and the new one is made under its own
        // name, so its stored text is the store's own and no later start
        // takes it for a foreign layout again.
        rc = step("ALTER TABLE prefs RENAME TO prefs_old;");
        if (rc == SQLITE_OK)
            rc = step(create_table_sql);
        if (rc == SQLITE_OK)
            rc = step("INSERT OR REPLACE INTO prefs(key, value) SELECT key, value FROM prefs_old"
                      "  WHERE typeof(key) = 'text' AND typeof(value) = 'integer'"
                      "  AND value BETWEEN -2147483648 AND 2147483647;"
                      "DROP TABLE prefs_old;");
    }
    // Version 2: the record of finished glyphs.
    if (rc == SQLITE_OK && !found.has_record)
        rc = step(create_record_sql);
    // Version 3: every completion is kept, those already there without a level (a trace).
    if (rc == SQLITE_OK && !completions_have_level(db))
        rc = step(add_level_sql);
    // A later version adds its step here, run when the file's version is older.
    const std::string set_version = "PRAGMA user_version = " + std::to_string(layout_version);
    if (rc == SQLITE_OK)
        rc = step(set_version.c_str());
    if (rc == SQLITE_OK)
        rc = step("COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
        step("ROLLBACK");
    return rc;
}

}
