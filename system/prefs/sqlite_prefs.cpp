#include "system/prefs/sqlite_prefs.h"

#include "engine/log.h"
#include "system/prefs/inspect_file.h"
#include "system/prefs/prefs_location.h"
#include "system/prefs/set_aside.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <exception>
#include <system_error>

namespace bram {

namespace {

namespace fs = std::filesystem;
using namespace prefs;

const char* const for_this_run = "; keeping preferences in memory for this run";
// Waiting for another program's lock at exit, when no frame waits on it.
constexpr int exit_busy_timeout_ms = 500;

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

}

sqlite_prefs::sqlite_prefs(fs::path path, app_log& log, prefs_settings settings)
    : m_path(std::move(path))
    , m_log(log)
    , m_settings(std::move(settings))
{
}

sqlite_prefs::~sqlite_prefs()
{
    // At exit no frame waits, so a lock held elsewhere gets a moment to go.
    m_busy_timeout_ms = exit_busy_timeout_ms;
    if (m_waiting && connect(false))
        m_waiting = false;
    if (m_waiting && has_unsaved())
        m_log.write("prefs: " + std::to_string(unsaved_count()) + " changes could not be saved to " + quoted(m_path)
                    + " (it stayed locked by another program)");
    if (m_file.db && has_unsaved()) {
        sqlite3_busy_timeout(m_file.db.get(), exit_busy_timeout_ms);
        if (db_attempt written = write_unsaved(); !written.ok())
            m_log.write("prefs: " + std::to_string(unsaved_count()) + " changes could not be saved to "
                        + quoted(m_path) + " (" + written.message() + ")");
    }
}

std::unique_ptr<sqlite_prefs> sqlite_prefs::open(const fs::path& path, app_log& log, prefs_settings settings)
{
    std::unique_ptr<sqlite_prefs> store(new sqlite_prefs(path, log, std::move(settings)));
    try {
        // The store starts in memory only and is attached to a database once one is ready.
        if (!store->connect(true)) {
            store->m_waiting = true;
            store->m_next_try = std::chrono::steady_clock::now() + store->m_settings.retry_interval;
        }
    } catch (const std::exception& e) {
        log.write("prefs: cannot open " + quoted(path) + " (" + e.what() + ")" + for_this_run);
        store->m_memory_reason = std::string("the file cannot be opened (") + e.what() + ")";
    }
    return store;
}

bool sqlite_prefs::connect(bool first)
{
    const std::string where = quoted(m_path);
    const char* const later = "; keeping changes in memory and reading it once it is free";
    if (result<void> usable = check_prefs_location(m_path); !usable) {
        // Only a regular file is ever moved aside: a folder or a device is someone else's.
        return in_memory("prefs: cannot use " + where + " (" + usable.message() + ")" + for_this_run, usable.message());
    }
    std::error_code ec;
    if (const fs::path folder = m_path.parent_path(); !folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec)
            return in_memory("prefs: cannot create the folder of " + where + " (" + ec.message() + ")" + for_this_run,
                             "the folder " + quoted(folder) + " cannot be created (" + ec.message() + ")");
    }

    layout_found layout;
    db_handle db;
    bool set_aside_now = false;
    if (fs::exists(fs::status(m_path, ec))) {
        inspection found = inspect(m_path, m_busy_timeout_ms);
        if (found.outcome == verdict::busy) {
            if (first)
                m_log.write("prefs: " + where + " is locked by another program (" + found.reason + ")" + later);
            return false;
        }
        if (found.outcome == verdict::unavailable)
            return in_memory("prefs: cannot read " + where + " (" + found.reason + ")" + for_this_run,
                             "the file cannot be read (" + found.reason + ")");
        if (found.outcome == verdict::damaged) {
            found.db.reset();
            if (!set_aside(found.reason))
                return true;
            set_aside_now = true;
            merge_stored({});
            merge_record({}, {});
        } else {
            if (found.unreadable > 0)
                m_log.write("prefs: " + std::to_string(found.unreadable) + " entries in " + where
                            + " do not hold a whole number that fits an int; they read as 0");
            if (found.unreadable_record > 0)
                m_log.write("prefs: " + std::to_string(found.unreadable_record) + " completions in " + where
                            + " are not a screen with a time; they are left out");
            if (found.unknown_levels > 0)
                m_log.write("prefs: " + std::to_string(found.unknown_levels) + " completions in " + where
                            + " name no level; they count as traces");
            layout = found.layout;
            merge_stored(std::move(found.values));
            merge_record(std::move(found.completions), std::move(found.opened));
            if (result<void> writable = check_writable(m_path); !writable)
                return in_memory("prefs: cannot write " + where + " (" + writable.message()
                                     + "); using the saved preferences and keeping changes in memory for this run",
                                 "the file cannot be written (" + writable.message() + ")");
            db = std::move(found.db);
        }
    } else {
        merge_stored({});
        merge_record({}, {});
    }

    if (!db) {
        int rc = open_db(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db, m_busy_timeout_ms);
        if (rc != SQLITE_OK)
            return in_memory("prefs: cannot create " + where + " (" + describe(db.get()) + ")" + for_this_run,
                             (set_aside_now ? "the file was damaged and set aside; a new one could not be made ("
                                            : "the file cannot be made (")
                                 + describe(db.get()) + ")");
    }
    const db_attempt attached = attach(std::move(db), layout);
    if (attached.ok()) {
        m_memory_reason.clear();
        if (!first)
            m_log.write("prefs: " + where + " is free again; its preferences are read");
        // What changed while the file was locked goes in now.
        if (has_unsaved())
            flush();
        return true;
    }
    if (attached.locked) {
        if (first)
            m_log.write("prefs: " + where + " is locked by another program (" + attached.message() + ")" + later);
        return false;
    }
    return in_memory("prefs: cannot write " + where + " (" + attached.message()
                         + "); using the saved preferences and keeping changes in memory for this run",
                     "the file cannot be written (" + attached.message() + ")");
}

bool sqlite_prefs::in_memory(const std::string& line, std::string reason)
{
    m_log.write(line);
    m_memory_reason = std::move(reason);
    return true;
}

db_attempt sqlite_prefs::attach(db_handle db, const layout_found& layout)
{
    attached_file file;
    file.db = std::move(db);
    sqlite3* raw = file.db.get();
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A rollback journal keeps the store one file at rest and readable from
    // places that cannot be written. EXTRA is FULL plus a sync of the folder
    // once the journal is removed, which is what makes a commit survive a
    // power cut in this journal mode. A foreign file that cannot leave WAL
    // mode stays in it, which is durable too.
    exec(raw, "PRAGMA journal_mode=DELETE");
    if (int rc = exec(raw, "PRAGMA synchronous=EXTRA"); rc != SQLITE_OK)
        return failed_step(raw, rc);
    if (needs_migration(layout))
        if (int rc = migrate(raw, layout); rc != SQLITE_OK)
            return failed_step(raw, rc);
    // A newer version's file is used as it is: its layout is its own.
    const bool with_record = layout.version <= schema_version || layout.has_record;
    if (db_attempt prepared = prepare_writes(file, with_record, completions_have_level(raw)); !prepared.ok())
        return prepared;
    if (!with_record) {
        m_log.write("prefs: " + quoted(m_path) + " is of a newer version whose record of finished glyphs is its own;"
                    " this run keeps its completions in memory");
        m_pending_completions.clear();
        m_pending_opened.clear();
        m_clear_pending = false;
    }
    m_file = std::move(file);
    return {};
}

// What the file holds, joined with what changed in memory since it was last
// read: a changed key keeps its value in memory, except a counter, which adds
// what was counted meanwhile to the stored count.
void sqlite_prefs::merge_stored(value_map stored)
{
    value_map result = stored;
    for (const auto& [key, count] : m_pending_counts) {
        auto held = stored.find(key);
        const long long sum = static_cast<long long>(held == stored.end() ? 0 : held->second) + count;
        result[key] = static_cast<int>(std::min<long long>(sum, INT_MAX));
    }
    for (const std::string& key : m_unsaved) {
        const int now = get_int(key);
        if (m_settings.counters.count(key)) {
            auto base = m_read.find(key);
            const long long counted = static_cast<long long>(now) - (base == m_read.end() ? 0 : base->second);
            auto held = stored.find(key);
            const long long sum = (held == stored.end() ? 0 : held->second) + counted;
            result[key] = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
        } else {
            result[key] = now;
        }
    }
    m_values = std::move(result);
    m_read = std::move(stored);
}

// The record the file holds, joined with what was added in memory since it
// was last read; a reset made meanwhile drops what the file held.
void sqlite_prefs::merge_record(std::vector<completion> stored, std::set<std::string, std::less<>> opened)
{
    if (m_clear_pending) {
        stored.clear();
        opened.clear();
    }
    stored.insert(stored.end(), m_pending_completions.begin(), m_pending_completions.end());
    opened.insert(m_pending_opened.begin(), m_pending_opened.end());
    replace_record(std::move(stored), std::move(opened));
}

void sqlite_prefs::completion_added(const completion& c)
{
    if (!record_to_file())
        return;
    m_pending_completions.push_back(c);
    flush();
}

void sqlite_prefs::opened_added(std::string_view screen)
{
    if (!record_to_file())
        return;
    m_pending_opened.emplace(screen);
    flush();
}

void sqlite_prefs::record_cleared()
{
    if (!record_to_file())
        return;
    m_pending_completions.clear();
    m_pending_opened.clear();
    m_clear_pending = true;
    flush();
}

bool sqlite_prefs::set_aside(const std::string& reason)
{
    const std::string where = quoted(m_path);
    const result<fs::path> moved = bram::set_aside(m_path);
    if (!moved) {
        in_memory("prefs: " + where + " is not a usable preferences store (" + reason + ") and " + moved.message()
                      + for_this_run,
                  "the file is damaged and " + moved.message());
        return false;
    }
    m_log.write("prefs: " + where + " is not a usable preferences store (" + reason + "); moved it to "
                + quoted(*moved) + " and starting from defaults");
    return true;
}

int sqlite_prefs::get_int(std::string_view key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? 0 : it->second;
}

std::map<std::string, int> sqlite_prefs::all() const
{
    return {m_values.begin(), m_values.end()};
}

void sqlite_prefs::set_int(std::string_view key, int value)
{
    auto it = m_values.find(key);
    if (it == m_values.end())
        it = m_values.emplace(std::string(key), value).first;
    else
        it->second = value;
    // A value set outright replaces the counts made before it.
    m_pending_counts.erase(it->first);
    if (m_file.db || m_waiting)
        save(it->first);
}

int sqlite_prefs::increment(std::string_view key)
{
    // A key whose set value waits for the file keeps counting in that value.
    if ((!m_file.db && !m_waiting) || m_unsaved.find(key) != m_unsaved.end())
        return pref_store::increment(key);
    auto it = m_values.try_emplace(std::string(key), 0).first;
    if (it->second < INT_MAX)
        ++it->second;
    int& waiting = m_pending_counts[it->first];
    if (waiting < INT_MAX)
        ++waiting;
    flush();
    return it->second;
}

void sqlite_prefs::retry()
{
    if (!m_waiting && (!m_file.db || !has_unsaved()))
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < m_next_try)
        return;
    m_next_try = now + m_settings.retry_interval;
    if (m_waiting) {
        m_waiting = !connect(false);
        return;
    }
    flush();
}

void sqlite_prefs::save(std::string_view key)
{
    if (m_unsaved.find(key) == m_unsaved.end())
        m_unsaved.emplace(key);
    flush();
}

// Writes the unsaved keys when the file is attached.
void sqlite_prefs::flush()
{
    if (!m_file.db)
        return;
    const db_attempt written = write_unsaved();
    if (written.ok()) {
        if (m_failing)
            m_log.write("prefs: saving to " + quoted(m_path) + " works again");
        m_failing = false;
        return;
    }
    // One line per run of failures, so a full disk or a long lock does not flood the log.
    if (!m_failing)
        m_log.write("prefs: could not save to " + quoted(m_path) + " (" + written.message() + ")"
                    + (written.locked ? "; keeping changes in memory and trying again every second"
                                      : "; keeping changes in memory until a save succeeds"));
    m_failing = true;
    m_next_try = std::chrono::steady_clock::now() + m_settings.retry_interval;
}

// The unsaved keys in one transaction and the record's changes in another;
// what is in the file waits no more. A record the file refuses (a newer
// layout's constraint) is kept in memory for the run and never blocks the
// preferences.
db_attempt sqlite_prefs::write_unsaved()
{
    count_map counted;
    db_attempt counts = write_counts(m_file, m_pending_counts, counted);
    if (counts.ok()) {
        for (const auto& [key, value] : counted)
            m_values[key] = m_read[key] = value;
        m_pending_counts.clear();
    }
    db_attempt record = write_record(m_file, {m_pending_completions, m_pending_opened, m_clear_pending});
    if (record.ok() || record.refused) {
        if (record.refused) {
            m_log.write("prefs: " + quoted(m_path) + " keeps a record of finished glyphs this version cannot add to ("
                        + record.message() + "); this run keeps its completions in memory");
            m_file.add_completion.reset();
            m_file.add_opened.reset();
        }
        m_pending_completions.clear();
        m_pending_opened.clear();
        m_clear_pending = false;
    }
    db_attempt values = write_values(m_file, {m_values, m_unsaved});
    if (values.ok()) {
        m_unsaved.clear();
        m_read = m_values;
    }
    if (!counts.ok())
        return counts;
    return !values.ok() || record.refused ? values : record;
}

}
