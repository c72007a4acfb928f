#include "platform/prefs/sqlite_prefs.h"

#include "platform/engine/log.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <system_error>
#include <vector>

namespace bram {

namespace {

namespace fs = std::filesystem;

constexpr int busy_timeout_ms = 2000;
constexpr const char* create_table_sql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* upsert_sql = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)";
const char* const memory_only = "; keeping preferences in memory for this run";

struct db_closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using db_handle = std::unique_ptr<sqlite3, db_closer>;

struct stmt_finalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using stmt_handle = std::unique_ptr<sqlite3_stmt, stmt_finalizer>;

using value_map = std::map<std::string, int, std::less<>>;

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

// SQLite's message for the last failure, with the OS reason when there is one.
std::string describe(sqlite3* db)
{
    if (!db)
        return "out of memory";
    std::string text = sqlite3_errmsg(db);
    const int code = sqlite3_errcode(db);
    const bool from_os = code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_FULL
        || code == SQLITE_READONLY || code == SQLITE_PERM;
    if (int err = sqlite3_system_errno(db); from_os && err != 0)
        text += ": " + std::string(std::strerror(err));
    return text;
}

bool run(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string text_of(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Runs sql, calling on_row for each result row. Returns SQLITE_OK or the failing code.
template <class F>
int each_row(sqlite3* db, const char* sql, F&& on_row)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    stmt_handle stmt(raw);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW)
        on_row(raw);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// These codes mean the content is not a sound database. Anything else
// (permissions, locks, I/O) says nothing about the file itself, so such a
// file is left where it is.
bool is_damage(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

enum class verdict { usable, damaged, unavailable };

struct inspection {
    verdict outcome = verdict::unavailable;
    std::string reason;
    db_handle db;
    value_map values;
    int unreadable = 0; // rows whose key is not text or whose value is not an int
};

inspection failure(int rc, std::string reason)
{
    inspection result;
    result.outcome = is_damage(rc) ? verdict::damaged : verdict::unavailable;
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

bool same_word(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct column_info {
    std::string name;
    std::string type;
    bool not_null;
    int pk;
};

bool is_prefs_layout(const std::vector<column_info>& columns)
{
    return columns.size() == 2
        && columns[0].name == "key" && same_word(columns[0].type, "TEXT") && columns[0].pk == 1
        && columns[1].name == "value" && same_word(columns[1].type, "INTEGER") && columns[1].not_null
        && columns[1].pk == 0;
}

// Opens an existing file and decides whether it holds a preferences store:
// the database must pass an integrity check and either be empty (a store
// whose creation was cut short) or have the prefs table with its exact columns.
inspection inspect(const fs::path& path)
{
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db_handle db(raw);
    if (rc != SQLITE_OK)
        return failure(rc, describe(raw));
    sqlite3_busy_timeout(raw, busy_timeout_ms);
    // Closing must not fold a write-ahead log into a file that turns out to
    // be bad, nor delete the log; attach turns this back on.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string integrity;
    rc = each_row(raw, "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        if (integrity.empty())
            integrity = text_of(row, 0);
    });
    if (rc != SQLITE_OK)
        return failure(rc, describe(raw));
    if (integrity != "ok")
        return damaged("integrity check: " + integrity);

    int objects = 0;
    rc = each_row(raw, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                  [&](sqlite3_stmt* row) { objects = sqlite3_column_int(row, 0); });
    if (rc != SQLITE_OK)
        return failure(rc, describe(raw));

    std::vector<column_info> columns;
    rc = each_row(raw, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
        columns.push_back({text_of(row, 1), text_of(row, 2), sqlite3_column_int(row, 3) != 0,
                           sqlite3_column_int(row, 5)});
    });
    if (rc != SQLITE_OK)
        return failure(rc, describe(raw));

    inspection result;
    if (columns.empty()) {
        if (objects != 0)
            return damaged("it has no prefs table");
    } else {
        if (!is_prefs_layout(columns))
            return damaged("its prefs table has other columns");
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
            return failure(rc, describe(raw));
    }
    result.outcome = verdict::usable;
    result.db = std::move(db);
    return result;
}

// Empty when the file and its folder can be written (the folder receives the
// journal of each write), else the reason.
std::string write_problem(const fs::path& file)
{
    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    for (const fs::path& p : {file, folder})
        if (::access(p.c_str(), W_OK) != 0)
            return std::error_code(errno, std::generic_category()).message();
    return {};
}

// A name next to path that is not taken yet: prefs.db.bad-20240131-120000,
// then ...-2, -3 when several bad files turn up within one second.
fs::path aside_name(const fs::path& path)
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path.filename().string() + ".bad-" + stamp;
    fs::path candidate = path.parent_path() / base;
    for (int n = 2; n < 100000; ++n) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            break;
        candidate = path.parent_path() / (base + "-" + std::to_string(n));
    }
    return candidate;
}

std::string account_home()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}

fs::path default_prefs_path()
{
    const fs::path tail = fs::path("brambleton") / "prefs.db";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / tail;
    fs::path home;
    if (const char* env = std::getenv("HOME"); env && *env)
        home = env;
    else
        home = account_home();
    if (home.empty()) {
        std::error_code ec;
        return fs::temp_directory_path(ec) / tail;
    }
    return home / ".local" / "share" / tail;
}

sqlite_prefs::sqlite_prefs(fs::path path, app_log& log)
    : m_path(std::move(path))
    , m_log(log)
{
}

sqlite_prefs::~sqlite_prefs()
{
    if (m_db && !m_unsaved.empty()) {
        std::string error;
        if (!write_unsaved(error))
            m_log.write("prefs: " + std::to_string(m_unsaved.size()) + " changes could not be saved to "
                        + quoted(m_path) + " (" + error + ")");
    }
    sqlite3_finalize(m_upsert);
    sqlite3_close_v2(m_db);
}

std::unique_ptr<sqlite_prefs> sqlite_prefs::open(const fs::path& path, app_log& log)
{
    try {
        return open_store(path, log);
    } catch (const std::exception& e) {
        log.write("prefs: cannot open " + quoted(path) + " (" + e.what() + ")" + memory_only);
        return std::unique_ptr<sqlite_prefs>(new sqlite_prefs(path, log));
    }
}

std::unique_ptr<sqlite_prefs> sqlite_prefs::open_store(const fs::path& path, app_log& log)
{
    // The store starts in memory only and is attached to a database once one is ready.
    std::unique_ptr<sqlite_prefs> store(new sqlite_prefs(path, log));
    const std::string where = quoted(path);
    std::error_code ec;

    if (const fs::path folder = path.parent_path(); !folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            log.write("prefs: cannot create the folder of " + where + " (" + ec.message() + ")" + memory_only);
            return store;
        }
    }

    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (!store->set_aside(fs::is_directory(status) ? "it is a folder" : "it is not a regular file"))
            return store;
    } else if (fs::exists(status)) {
        inspection found = inspect(path);
        if (found.outcome == verdict::unavailable) {
            log.write("prefs: cannot read " + where + " (" + found.reason + ")" + memory_only);
            return store;
        }
        if (found.outcome == verdict::damaged) {
            found.db.reset();
            if (!store->set_aside(found.reason))
                return store;
        } else {
            store->m_values = std::move(found.values);
            if (found.unreadable > 0)
                log.write("prefs: " + std::to_string(found.unreadable) + " entries in " + where
                          + " do not hold a whole number that fits an int; they read as 0");
            std::string error = write_problem(path);
            if (error.empty() && store->attach(found.db.release(), error))
                return store;
            log.write("prefs: cannot write " + where + " (" + error
                      + "); using the saved preferences and keeping changes in memory for this run");
            return store;
        }
    }

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string error;
    if (rc == SQLITE_OK) {
        if (store->attach(raw, error))
            return store;
    } else {
        error = describe(raw);
        sqlite3_close_v2(raw);
    }
    log.write("prefs: cannot create " + where + " (" + error + ")" + memory_only);
    return store;
}

// Takes ownership of db (closing it on failure) and prepares it for writes.
bool sqlite_prefs::attach(sqlite3* db, std::string& error)
{
    db_handle owned(db);
    sqlite3_busy_timeout(db, busy_timeout_ms);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A rollback journal keeps the store one file at rest and readable from
    // places that cannot be written. EXTRA is FULL plus a sync of the folder
    // once the journal is removed, which is what makes a commit survive a
    // power cut in this journal mode. A foreign file that cannot leave WAL
    // mode stays in it, which is durable too.
    run(db, "PRAGMA journal_mode=DELETE");
    sqlite3_stmt* upsert = nullptr;
    if (!run(db, "PRAGMA synchronous=EXTRA") || !run(db, create_table_sql)
        || sqlite3_prepare_v2(db, upsert_sql, -1, &upsert, nullptr) != SQLITE_OK) {
        error = describe(db);
        return false;
    }
    m_upsert = upsert;
    m_db = owned.release();
    return true;
}

// Renames the file at m_path to an unused name next to it. Journal files
// beside it belong to it and move along: left behind, SQLite would delete
// them or replay them into the fresh store.
bool sqlite_prefs::set_aside(const std::string& reason)
{
    const std::string where = quoted(m_path);
    const fs::path target = aside_name(m_path);
    std::error_code ec;
    fs::rename(m_path, target, ec);
    if (ec) {
        m_log.write("prefs: " + where + " is not a usable preferences store (" + reason
                    + ") and cannot be moved aside (" + ec.message() + ")" + memory_only);
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path side = m_path;
        side += suffix;
        if (fs::exists(fs::symlink_status(side, ec))) {
            fs::path side_target = target;
            side_target += suffix;
            fs::rename(side, side_target, ec);
        }
    }
    m_log.write("prefs: " + where + " is not a usable preferences store (" + reason + "); moved it to "
                + quoted(target) + " and starting from defaults");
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
    if (m_db)
        save(it->first);
}

void sqlite_prefs::save(std::string_view key)
{
    if (m_unsaved.find(key) == m_unsaved.end())
        m_unsaved.emplace(key);
    std::string error;
    if (write_unsaved(error)) {
        if (m_failing)
            m_log.write("prefs: saving to " + quoted(m_path) + " works again");
        m_failing = false;
        return;
    }
    // One line per run of failures, so a full disk does not flood the log.
    if (!m_failing)
        m_log.write("prefs: could not save \"" + std::string(key) + "\" to " + quoted(m_path) + " (" + error
                    + "); keeping changes in memory until a save succeeds");
    m_failing = true;
}

// Writes every unsaved key in one transaction; all or none reach the file.
bool sqlite_prefs::write_unsaved(std::string& error)
{
    auto give_up = [&] {
        error = describe(m_db);
        if (!sqlite3_get_autocommit(m_db))
            run(m_db, "ROLLBACK");
        return false;
    };
    if (!run(m_db, "BEGIN IMMEDIATE"))
        return give_up();
    for (const std::string& key : m_unsaved) {
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_upsert, 2, m_values.find(key)->second);
        int rc = sqlite3_step(m_upsert);
        if (rc != SQLITE_DONE) {
            bool result = give_up();
            sqlite3_reset(m_upsert);
            sqlite3_clear_bindings(m_upsert);
            return result;
        }
        sqlite3_reset(m_upsert);
    }
    sqlite3_clear_bindings(m_upsert);
    if (!run(m_db, "COMMIT"))
        return give_up();
    m_unsaved.clear();
    return true;
}

}
