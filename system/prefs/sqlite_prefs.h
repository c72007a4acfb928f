#pragma once
// Preferences kept in a SQLite database file. Every value is also held in
// memory, so reads never touch the disk. A write reaches the disk before
// set_int returns unless another program holds the file's lock: then the
// value waits in memory and retry() writes it once the lock is gone. The
// store is used from one thread.
#include "engine/pref_store.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bram {

class app_log;

// $XDG_DATA_HOME/brambleton/prefs.db, or $HOME/.local/share/brambleton/prefs.db
// when XDG_DATA_HOME is unset, empty or relative.
std::filesystem::path default_prefs_path();

// Why path cannot hold a preference database ("it is a folder", "it is not a
// regular file", ...), or empty when it can: it is missing or a regular file
// and its folder, when it exists, is a folder.
std::string prefs_location_problem(const std::filesystem::path& path);

struct prefs_settings {
    // Keys that count events: when the file was locked at launch and is read
    // later, such a key becomes the stored count plus what was counted
    // meanwhile, instead of the value in memory winning.
    std::set<std::string, std::less<>> counters;
    // How often retry() tries a busy or locked file again.
    std::chrono::milliseconds retry_interval{1000};
};

class sqlite_prefs final : public pref_store, public completion_record {
public:
    // The layout version kept in PRAGMA user_version. Version 1: the table
    // prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) and nothing else.
    // Version 2 adds the record of finished glyphs: completions(screen TEXT
    // NOT NULL, time INTEGER NOT NULL, accuracy REAL), one row per completion,
    // and glyphs_opened(screen TEXT PRIMARY KEY).
    static constexpr int schema_version = 2;

    // Opens the store at path, creating the file and its folders when needed.
    // Never throws and never returns null. A regular file that is not a
    // usable preferences database is renamed aside (kept, never deleted) and
    // the store starts from defaults; anything else at path (a folder, a
    // device) is left alone and the store keeps changes in memory for this
    // run, as it does when the location cannot be written. A file locked by
    // another program is read once the lock is gone. Each problem is one line
    // on log, which must outlive the store.
    static std::unique_ptr<sqlite_prefs> open(const std::filesystem::path& path, app_log& log,
                                              prefs_settings settings = {});

    ~sqlite_prefs() override;
    sqlite_prefs(const sqlite_prefs&) = delete;
    sqlite_prefs& operator=(const sqlite_prefs&) = delete;

    int get_int(std::string_view key) const override;
    // Stores the value in memory and writes it to the file. When the write
    // fails the value stays in memory and is written with the next write that
    // succeeds; the first failure of a run of failures is logged, and so is
    // the recovery.
    void set_int(std::string_view key, int value) override;
    std::map<std::string, int> all() const override;
    // Writes waiting values, or reads a file that was locked at launch.
    // Tries at most once per the settings' retry_interval.
    void retry() override;
    completion_record& record() override { return *this; }

    // False while the store keeps to memory only.
    bool backed_by_file() const { return m_db != nullptr; }
    // True while the file was locked at launch and has not been read yet.
    bool waiting_for_file() const { return m_waiting; }
    // Keys whose latest value is not in the file yet, with the completions,
    // opened screens and a reset of the record that are not in it yet.
    std::size_t unsaved_count() const
    {
        return m_unsaved.size() + m_pending_completions.size() + m_pending_opened.size() + (m_clear_pending ? 1 : 0);
    }
    const std::filesystem::path& path() const { return m_path; }

protected:
    void completion_added(const completion& c) override;
    void opened_added(std::string_view screen) override;
    void record_cleared() override;

private:
    sqlite_prefs(std::filesystem::path path, app_log& log, prefs_settings settings);
    // Reads and attaches the file; false when it is locked and worth trying again.
    bool connect(bool first);
    bool attach(sqlite3* db, int version, bool rebuild, bool has_table, bool has_record, std::string& error,
                bool& busy);
    bool set_aside(const std::string& reason);
    bool write_unsaved(std::string& error, bool& busy);
    void save(std::string_view key);
    void flush();
    void merge_stored(std::map<std::string, int, std::less<>> stored);
    void merge_record(std::vector<completion> stored, std::set<std::string, std::less<>> opened);
    bool write_record(int& rc);
    // Whether additions to the record go to the file (now or once it is free).
    bool record_to_file() const { return m_waiting || (m_db && m_add_completion); }
    bool has_unsaved() const { return unsaved_count() != 0; }

    std::filesystem::path m_path;
    app_log& m_log;
    prefs_settings m_settings;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    // Null when the file has no record tables of this layout (a newer version's).
    sqlite3_stmt* m_add_completion = nullptr;
    sqlite3_stmt* m_add_opened = nullptr;
    std::vector<completion> m_pending_completions;
    std::set<std::string, std::less<>> m_pending_opened;
    bool m_clear_pending = false;
    std::map<std::string, int, std::less<>> m_values;
    // What the file held when last read, for merging after a lock at launch.
    std::map<std::string, int, std::less<>> m_read;
    // Keys changed in memory whose latest value is not yet in the file.
    std::set<std::string, std::less<>> m_unsaved;
    bool m_failing = false;
    bool m_waiting = false;
    int m_busy_timeout_ms = 0; // how long a new connection waits for another program's lock
    std::chrono::steady_clock::time_point m_next_try{};
};

}
