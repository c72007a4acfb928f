#pragma once
// Preferences kept in a SQLite database file. Every value is also held in
// memory, so reads never touch the disk; writes reach the disk before
// set_int returns. The store is used from one thread.
#include "platform/prefs/pref_store.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bram {

class app_log;

// $XDG_DATA_HOME/brambleton/prefs.db, or $HOME/.local/share/brambleton/prefs.db
// when XDG_DATA_HOME is unset, empty or relative.
std::filesystem::path default_prefs_path();

class sqlite_prefs final : public pref_store {
public:
    // Opens the store at path, creating the file and its folders when needed.
    // Never throws and never returns null. A file that is not a usable
    // preferences database is renamed aside (kept, never deleted) and the store
    // starts from defaults; when the location cannot be written the store keeps
    // changes in memory for this run. Each problem is one line on log, which
    // must outlive the store.
    static std::unique_ptr<sqlite_prefs> open(const std::filesystem::path& path, app_log& log);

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

    // False when the store fell back to memory only for this run.
    bool backed_by_file() const { return m_db != nullptr; }
    const std::filesystem::path& path() const { return m_path; }

private:
    sqlite_prefs(std::filesystem::path path, app_log& log);
    static std::unique_ptr<sqlite_prefs> open_store(const std::filesystem::path& path, app_log& log);
    bool attach(sqlite3* db, std::string& error);
    bool set_aside(const std::string& reason);
    bool write_unsaved(std::string& error);
    void save(std::string_view key);

    std::filesystem::path m_path;
    app_log& m_log;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    std::map<std::string, int, std::less<>> m_values;
    // Keys changed in memory whose latest value is not yet in the file.
    std::set<std::string, std::less<>> m_unsaved;
    bool m_failing = false;
};

}
