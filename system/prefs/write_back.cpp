#include "system/prefs/write_back.h"

#include "system/prefs/prefs_layout.h"

#include <sqlite3.h>

namespace bram::prefs {

namespace {

stmt_handle prepared(sqlite3* db, const char* sql, int& rc)
{
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return stmt_handle(raw);
}

// Steps a statement once and makes it ready for the next bindings.
bool step_once(sqlite3_stmt* stmt, int& rc)
{
    rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

// Inside write_back's transaction: the reset and the additions to the
// record, when the file keeps one of this layout.
bool write_record(attached_file& file, const unsaved_changes& changes, int& rc)
{
    if (!file.add_completion)
        return true;
    if (changes.clear_record
        && (rc = exec(file.db.get(), "DELETE FROM completions; DELETE FROM glyphs_opened")) != SQLITE_OK)
        return false;
    sqlite3_stmt* add_completion = file.add_completion.get();
    for (const completion& c : changes.completions) {
        sqlite3_bind_text(add_completion, 1, c.screen.data(), static_cast<int>(c.screen.size()), SQLITE_STATIC);
        sqlite3_bind_int64(add_completion, 2, c.time);
        if (c.accuracy)
            sqlite3_bind_double(add_completion, 3, *c.accuracy);
        else
            sqlite3_bind_null(add_completion, 3);
        if (!step_once(add_completion, rc))
            return false;
    }
    sqlite3_stmt* add_opened = file.add_opened.get();
    for (const std::string& screen : changes.opened) {
        sqlite3_bind_text(add_opened, 1, screen.data(), static_cast<int>(screen.size()), SQLITE_STATIC);
        if (!step_once(add_opened, rc))
            return false;
    }
    rc = SQLITE_OK;
    return true;
}

}

db_attempt prepare_writes(attached_file& file, bool with_record)
{
    sqlite3* db = file.db.get();
    int rc = SQLITE_OK;
    stmt_handle upsert = prepared(db, upsert_sql, rc);
    if (rc != SQLITE_OK)
        return failed_step(db, rc);
    stmt_handle add_completion;
    stmt_handle add_opened;
    if (with_record) {
        add_completion = prepared(db, add_completion_sql, rc);
        if (rc != SQLITE_OK)
            return failed_step(db, rc);
        add_opened = prepared(db, add_opened_sql, rc);
        if (rc != SQLITE_OK)
            return failed_step(db, rc);
    }
    file.upsert = std::move(upsert);
    file.add_completion = std::move(add_completion);
    file.add_opened = std::move(add_opened);
    return {};
}

db_attempt write_back(attached_file& file, const unsaved_changes& changes)
{
    sqlite3* db = file.db.get();
    auto give_up = [&](int rc) {
        db_attempt failed = failed_step(db, rc);
        if (!sqlite3_get_autocommit(db))
            exec(db, "ROLLBACK");
        return failed;
    };
    if (int rc = exec(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return give_up(rc);
    if (int rc = SQLITE_OK; !write_record(file, changes, rc))
        return give_up(rc);
    sqlite3_stmt* upsert = file.upsert.get();
    for (const std::string& key : changes.keys) {
        const auto held = changes.values.find(key);
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, held == changes.values.end() ? 0 : held->second);
        int rc = sqlite3_step(upsert);
        if (rc != SQLITE_DONE) {
            db_attempt failed = give_up(rc);
            sqlite3_reset(upsert);
            sqlite3_clear_bindings(upsert);
            return failed;
        }
        sqlite3_reset(upsert);
    }
    sqlite3_clear_bindings(upsert);
    if (int rc = exec(db, "COMMIT"); rc != SQLITE_OK)
        return give_up(rc);
    return {};
}

}
