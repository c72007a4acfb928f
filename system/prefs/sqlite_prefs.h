#pragma once
// Preferences kept in a SQLite database file. Every value is also held in
// memory, so reads never touch the disk. A write reaches the disk before
// set_int returns unless another program holds the file's lock: then the
// value waits in memory and retry() writes it once the lock is gone. The
// store is used from one thread.
#include "engine/pref_store.h"
#include "system/prefs/prefs_layout.h"
#include "system/prefs/write_back.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bram {

class app_log;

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
    // The layout version kept in PRAGMA user_version (system/prefs/prefs_layout.h).
    static constexpr int schema_version = prefs::layout_version;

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
    // Adds one in the file, so copies started together count every launch.
    // While the file is busy or locked the count waits in memory and is
    // added to what the file holds once it is free.
    int increment(std::string_view key) override;
    std::map<std::string, int> all() const override;
    // Writes waiting values, or reads a file that was locked at launch.
    // Tries at most once per the settings' retry_interval.
    void retry() override;
    completion_record& record() override { return *this; }
    // Empty while the store is backed by its file or waits for its lock.
    std::string memory_only_reason() const override { return m_memory_reason; }

    // False while the store keeps to memory only.
    bool backed_by_file() const { return m_file.db != nullptr; }
    // True while the file was locked at launch and has not been read yet.
    bool waiting_for_file() const { return m_waiting; }
    // Keys whose latest value is not in the file yet, with the completions,
    // opened screens and a reset of the record that are not in it yet.
    std::size_t unsaved_count() const
    {
        return m_unsaved.size() + m_pending_counts.size() + m_pending_completions.size() + m_pending_opened.size()
            + (m_clear_pending ? 1 : 0);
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
    // Takes the connection, brings its layout to the current version and prepares it for writes.
    prefs::db_attempt attach(prefs::db_handle db, const prefs::layout_found& layout);
    bool set_aside(const std::string& reason);
    // Logs line and keeps to memory for this run for reason; true, for connect.
    bool in_memory(const std::string& line, std::string reason);
    prefs::db_attempt write_unsaved();
    void save(std::string_view key);
    void flush();
    void merge_stored(std::map<std::string, int, std::less<>> stored);
    void merge_record(std::vector<completion> stored, std::set<std::string, std::less<>> opened);
    // Whether additions to the record go to the file (now or once it is free).
    bool record_to_file() const { return m_waiting || (m_file.db && m_file.add_completion); }
    bool has_unsaved() const { return unsaved_count() != 0; }

    std::filesystem::path m_path;
    app_log& m_log;
    prefs_settings m_settings;
    // No connection while the store keeps to memory only.
    prefs::attached_file m_file;
    std::vector<completion> m_pending_completions;
    std::set<std::string, std::less<>> m_pending_opened;
    bool m_clear_pending = false;
    std::map<std::string, int, std::less<>> m_values;
    // What the file held when last read, for merging after a lock at launch.
    std::map<std::string, int, std::less<>> m_read;
    // Keys changed in memory whose latest value is not yet in the file.
    std::set<std::string, std::less<>> m_unsaved;
    // Counts made with increment() not yet added to the file.
    std::map<std::string, int, std::less<>> m_pending_counts;
    // Why the store keeps to memory only; empty while it has its file or waits for it.
    std::string m_memory_reason;
    bool m_failing = false;
    bool m_waiting = false;
    int m_busy_timeout_ms = 0; // how long a new connection waits for another program's lock
    std::chrono::steady_clock::time_point m_next_try{};
};

}
