/*
 * Writes the changes a store holds in memory to its attached SQLite file. prepare_writes compiles
 * the statements once, and must succeed before the three write functions are used; each of those
 * rebinds the statements for every row inside one transaction, so a batch goes in whole or not at
 * all. The caller's pending changes are only read here, and it drops them itself after looking at
 * the returned db_attempt.
 */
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

void bind_text(sqlite3_stmt* stmt, int index, std::string_view text)
{
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so text must stay alive until
    // the bindings are cleared after the step.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Runs body between BEGIN IMMEDIATE and COMMIT; body returns false with rc
// set when a step fails, and the transaction is rolled back.
template <typename Body> db_attempt in_transaction(sqlite3* db, Body body)
{
    auto give_up = [&](int rc) {
        // The message is read before ROLLBACK, which would replace the connection's last error.
        // Autocommit is already on when BEGIN failed or SQLite rolled back by itself, and then
        // there is nothing to roll back.
        db_attempt failed = failed_step(db, rc);
        if (!sqlite3_get_autocommit(db))
            exec(db, "ROLLBACK");
        return failed;
    };
    // IMMEDIATE takes the write lock up front, so another writer's lock shows here, before body
    // has done any work.
    if (int rc = exec(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK)
        return give_up(rc);
    if (int rc = SQLITE_OK; !body(rc))
        return give_up(rc);
    if (int rc = exec(db, "COMMIT"); rc != SQLITE_OK)
        return give_up(rc);
    return {};
}

}

db_attempt prepare_writes(attached_file& file, bool with_record, bool with_level)
{
    sqlite3* db = file.db.get();
    int rc = SQLITE_OK;
    stmt_handle upsert = prepared(db, upsert_sql, rc);
    if (rc != SQLITE_OK)
        return failed_step(db, rc);
    stmt_handle add_count = prepared(db, add_count_sql, rc);
    if (rc != SQLITE_OK)
        return failed_step(db, rc);
    stmt_handle add_completion;
    stmt_handle add_opened;
    if (with_record) {
        add_completion = prepared(db, with_level ? add_completion_sql : add_completion_without_level_sql, rc);
        if (rc != SQLITE_OK)
            return failed_step(db, rc);
        add_opened = prepared(db, add_opened_sql, rc);
        if (rc != SQLITE_OK)
            return failed_step(db, rc);
    }
    // The statements move into file only once all have compiled, so an early return leaves its old
    // ones in place.
    file.upsert = std::move(upsert);
    file.add_count = std::move(add_count);
    file.add_completion = std::move(add_completion);
    file.add_opened = std::move(add_opened);
    file.with_level = with_level;
    return {};
}

db_attempt write_values(attached_file& file, const unsaved_values& changes)
{
    if (changes.keys.empty())
        return {};
    return in_transaction(file.db.get(), [&](int& rc) {
        sqlite3_stmt* upsert = file.upsert.get();
        for (const std::string& key : changes.keys) {
            const auto held = changes.values.find(key);
            bind_text(upsert, 1, key);
            // A key without a value is written as 0, the same answer get_int gives for it.
            sqlite3_bind_int(upsert, 2, held == changes.values.end() ? 0 : held->second);
            if (!step_once(upsert, rc))
                return false;
        }
        return true;
    });
}

db_attempt write_record(attached_file& file, const unsaved_record& changes)
{
    // A null add_completion marks a file whose record is not written to; that counts as success,
    // not as a failure.
    if (!file.add_completion || (!changes.clear_record && changes.completions.empty() && changes.opened.empty()))
        return {};
    return in_transaction(file.db.get(), [&](int& rc) {
        // The reset goes first, since the completions and screens listed with it were added after
        // it and must survive.
        if (changes.clear_record
            && (rc = exec(file.db.get(), "DELETE FROM completions; DELETE FROM glyphs_opened")) != SQLITE_OK)
            return false;
        sqlite3_stmt* add_completion = file.add_completion.get();
        for (const completion& c : changes.completions) {
            bind_text(add_completion, 1, c.screen);
            sqlite3_bind_int64(add_completion, 2, c.time);
            if (c.accuracy)
                sqlite3_bind_double(add_completion, 3, *c.accuracy);
            else
                sqlite3_bind_null(add_completion, 3);
            if (file.with_level)
                sqlite3_bind_int(add_completion, 4, static_cast<int>(c.level));
            if (!step_once(add_completion, rc))
                return false;
        }
        sqlite3_stmt* add_opened = file.add_opened.get();
        for (const std::string& screen : changes.opened) {
            bind_text(add_opened, 1, screen);
            if (!step_once(add_opened, rc))
                return false;
        }
        return true;
    });
}

db_attempt write_counts(attached_file& file, const count_map& counts, count_map& now)
{
    if (counts.empty())
        return {};
    count_map after;
    db_attempt written = in_transaction(file.db.get(), [&](int& rc) {
        sqlite3_stmt* add = file.add_count.get();
        for (const auto& [key, count] : counts) {
            bind_text(add, 1, key);
            sqlite3_bind_int(add, 2, count);
            // The statement yields the key's new total as a row, and a second step must then reach
            // SQLITE_DONE. With 3 waiting and a row of 8, after holds 8, which may include counts
            // from other running copies.
            rc = sqlite3_step(add);
            if (rc == SQLITE_ROW) {
                after[key] = sqlite3_column_int(add, 0);
                rc = sqlite3_step(add);
            }
            sqlite3_reset(add);
            sqlite3_clear_bindings(add);
            if (rc != SQLITE_DONE)
                return false;
        }
        return true;
    });
    // The totals reach now only after the commit, so a rolled back batch never shows the caller
    // counts that the file does not hold.
    if (written.ok())
        now = std::move(after);
    return written;
}
}
