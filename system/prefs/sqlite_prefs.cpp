#include "system/prefs/sqlite_prefs.h"

#include "engine/log.h"

#include <sqlite3.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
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

constexpr const char* create_table_sql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
// Touches only the key and value columns, so the other columns of a newer
// layout keep what they hold.
constexpr const char* upsert_sql =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// The record of finished glyphs, added by version 2.
constexpr const char* create_record_sql =
    "CREATE TABLE IF NOT EXISTS completions(screen TEXT NOT NULL, time INTEGER NOT NULL, accuracy REAL);"
    "CREATE TABLE IF NOT EXISTS glyphs_opened(screen TEXT PRIMARY KEY);";
constexpr const char* add_completion_sql = "INSERT INTO completions(screen, time, accuracy) VALUES(?1, ?2, ?3)";
constexpr const char* add_opened_sql = "INSERT OR IGNORE INTO glyphs_opened(screen) VALUES(?1)";
const char* const memory_only = "; keeping preferences in memory for this run";
// Waiting for another program's lock at exit, when no frame waits on it.
constexpr int exit_busy_timeout_ms = 500;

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

bool is_busy(int rc)
{
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Opens a connection on which no trigger, view or function named by the file
// itself ever runs: a file is only data until the store has checked it.
int open_db(const fs::path& path, int flags, db_handle& out, int busy_timeout_ms)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Zero while the app runs: a lock held elsewhere must never stall a frame.
    sqlite3_busy_timeout(raw, busy_timeout_ms);
    return SQLITE_OK;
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

enum class verdict { usable, damaged, unavailable, busy };

struct inspection {
    verdict outcome = verdict::unavailable;
    std::string reason;
    db_handle db;
    value_map values;
    int unreadable = 0; // rows whose key is not text or whose value is not an int
    int version = 0;     // PRAGMA user_version
    bool rebuild = false; // a compatible layout to be rewritten as the current one
    bool has_table = false;
    // The record of finished glyphs, when the file has its tables.
    bool has_record = false;
    int unreadable_record = 0; // completions whose screen, time or accuracy is of the wrong type
    std::vector<completion> completions;
    std::set<std::string, std::less<>> opened;
};

inspection failure(int rc, std::string reason)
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

struct column_info {
    std::string name;
    std::string type;
    bool not_null;
    int pk;
};

const column_info* find_column(const std::vector<column_info>& columns, std::string_view name)
{
    for (const auto& c : columns)
        if (same_word(c.name, name))
            return &c;
    return nullptr;
}

// The tables a file of the given layout version holds. A version that adds
// a table names it here and creates it in migrate().
bool is_store_table(std::string_view name, int version)
{
    return name == "prefs" || (version >= 2 && (name == "completions" || name == "glyphs_opened"));
}

// Text keys and integer values, whatever else the table has: SQLite's type
// affinity rules decide what "text" and "integer" columns are.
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

// Opens an existing file and decides whether it holds a preferences store:
// the database must pass an integrity check and either be empty (a store
// whose creation was cut short) or hold the prefs table and nothing the store
// did not make. A layout with text keys and integer values is read and marked
// for rebuilding; a newer version's file is read for its keys and values and
// left as it is otherwise.
inspection inspect(const fs::path& path, int busy_timeout_ms)
{
    db_handle db;
    int rc = open_db(path, SQLITE_OPEN_READWRITE, db, busy_timeout_ms);
    sqlite3* raw = db.get();
    if (rc != SQLITE_OK)
        return failure(rc, describe(raw));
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

    inspection result;
    rc = each_row(raw, "PRAGMA user_version", [&](sqlite3_stmt* row) { result.version = sqlite3_column_int(row, 0); });
    if (rc != SQLITE_OK)
        return failure(rc, describe(raw));
    const bool newer = result.version > sqlite_prefs::schema_version;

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
        const bool ours = (type == "table" && is_store_table(name, result.version))
            || (type == "index" && table == "prefs")
            || (type == "index" && name == "sqlite_autoindex_" + table + "_1" && is_store_table(table, result.version))
            || (newer && (type == "table" || type == "index"));
        if (!ours && foreign.empty())
            foreign = type + " \"" + name + "\"";
    });
    if (rc != SQLITE_OK)
        return failure(rc, describe(raw));
    if (!foreign.empty())
        return damaged("it holds a " + foreign + " the store did not make");

    std::vector<column_info> columns;
    rc = each_row(raw, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
        columns.push_back({text_of(row, 1), text_of(row, 2), sqlite3_column_int(row, 3) != 0,
                           sqlite3_column_int(row, 5)});
    });
    if (rc != SQLITE_OK)
        return failure(rc, describe(raw));

    if (columns.empty()) {
        if (objects != 0)
            return damaged("it has no prefs table");
    } else {
        if (!is_compatible_layout(columns))
            return damaged("its prefs table does not hold text keys with whole-number values");
        result.has_table = true;
        result.rebuild = !newer && !(own_sql && own_indexes);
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
    // A newer version may keep its record differently; then it is left unread.
    if (record_tables == 2) {
        int bad = 0;
        rc = each_row(raw, "SELECT screen, time, accuracy FROM completions ORDER BY rowid", [&](sqlite3_stmt* row) {
            const int accuracy_type = sqlite3_column_type(row, 2);
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER
                || (accuracy_type != SQLITE_NULL && accuracy_type != SQLITE_FLOAT && accuracy_type != SQLITE_INTEGER)) {
                ++bad;
                return;
            }
            completion c{text_of(row, 0), sqlite3_column_int64(row, 1), std::nullopt};
            if (accuracy_type != SQLITE_NULL)
                c.accuracy = sqlite3_column_double(row, 2);
            result.completions.push_back(std::move(c));
        });
        if (rc == SQLITE_OK)
            rc = each_row(raw, "SELECT screen FROM glyphs_opened", [&](sqlite3_stmt* row) {
                if (sqlite3_column_type(row, 0) == SQLITE_TEXT)
                    result.opened.insert(text_of(row, 0));
            });
        if (rc != SQLITE_OK && !newer) {
            if (is_busy(rc))
                return failure(rc, describe(raw));
            return damaged("its record of finished glyphs cannot be read (" + describe(raw) + ")");
        }
        result.has_record = rc == SQLITE_OK;
        if (!result.has_record) {
            result.completions.clear();
            result.opened.clear();
        }
        result.unreadable_record = bad;
    }
    result.outcome = verdict::usable;
    result.db = std::move(db);
    return result;
}

// Brings a file of an older or compatible layout to the current version in
// one transaction. Each version adds its step here, so a store of any older
// version keeps every value it holds.
int migrate(sqlite3* db, bool rebuild, bool has_table, bool has_record)
{
    if (int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return rc;
    auto step = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
    int rc = SQLITE_OK;
    if (!has_table) {
        rc = step(create_table_sql);
    } else if (rebuild) {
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
    if (rc == SQLITE_OK && !has_record)
        rc = step(create_record_sql);
    // A later version adds its step here, run when the file's version is older.
    const std::string set_version = "PRAGMA user_version = " + std::to_string(sqlite_prefs::schema_version);
    if (rc == SQLITE_OK)
        rc = step(set_version.c_str());
    if (rc == SQLITE_OK)
        rc = step("COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
        step("ROLLBACK");
    return rc;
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

std::string prefs_location_problem(const fs::path& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (fs::is_directory(status))
            return "it is a folder";
        if (!fs::is_regular_file(status))
            return "it is not a regular file";
        return {};
    }
    // The nearest existing folder above must be a folder, or nothing can be created.
    for (fs::path above = path.parent_path(); !above.empty(); above = above.parent_path()) {
        const fs::file_status s = fs::status(above, ec);
        if (fs::exists(s))
            return fs::is_directory(s) ? std::string() : "\"" + above.string() + "\" is not a folder";
        if (above == above.parent_path())
            break;
    }
    return {};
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
    if (m_db && has_unsaved()) {
        sqlite3_busy_timeout(m_db, exit_busy_timeout_ms);
        std::string error;
        bool busy = false;
        if (!write_unsaved(error, busy))
            m_log.write("prefs: " + std::to_string(unsaved_count()) + " changes could not be saved to "
                        + quoted(m_path) + " (" + error + ")");
    }
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_add_completion);
    sqlite3_finalize(m_add_opened);
    sqlite3_close_v2(m_db);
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
        log.write("prefs: cannot open " + quoted(path) + " (" + e.what() + ")" + memory_only);
    }
    return store;
}

bool sqlite_prefs::connect(bool first)
{
    const std::string where = quoted(m_path);
    const char* const later = "; keeping changes in memory and reading it once it is free";
    if (std::string problem = prefs_location_problem(m_path); !problem.empty()) {
        // Only a regular file is ever moved aside: a folder or a device is someone else's.
        m_log.write("prefs: cannot use " + where + " (" + problem + ")" + memory_only);
        return true;
    }
    std::error_code ec;
    if (const fs::path folder = m_path.parent_path(); !folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            m_log.write("prefs: cannot create the folder of " + where + " (" + ec.message() + ")" + memory_only);
            return true;
        }
    }

    int version = 0;
    bool rebuild = false;
    bool has_table = false;
    bool has_record = false;
    db_handle db;
    if (fs::exists(fs::status(m_path, ec))) {
        inspection found = inspect(m_path, m_busy_timeout_ms);
        if (found.outcome == verdict::busy) {
            if (first)
                m_log.write("prefs: " + where + " is locked by another program (" + found.reason + ")" + later);
            return false;
        }
        if (found.outcome == verdict::unavailable) {
            m_log.write("prefs: cannot read " + where + " (" + found.reason + ")" + memory_only);
            return true;
        }
        if (found.outcome == verdict::damaged) {
            found.db.reset();
            if (!set_aside(found.reason))
                return true;
            merge_stored({});
            merge_record({}, {});
        } else {
            if (found.unreadable > 0)
                m_log.write("prefs: " + std::to_string(found.unreadable) + " entries in " + where
                            + " do not hold a whole number that fits an int; they read as 0");
            if (found.unreadable_record > 0)
                m_log.write("prefs: " + std::to_string(found.unreadable_record) + " completions in " + where
                            + " are not a screen with a time; they are left out");
            has_table = found.has_table;
            has_record = found.has_record;
            version = found.version;
            rebuild = found.rebuild;
            merge_stored(std::move(found.values));
            merge_record(std::move(found.completions), std::move(found.opened));
            if (std::string error = write_problem(m_path); !error.empty()) {
                m_log.write("prefs: cannot write " + where + " (" + error
                            + "); using the saved preferences and keeping changes in memory for this run");
                return true;
            }
            db = std::move(found.db);
        }
    } else {
        merge_stored({});
        merge_record({}, {});
    }

    if (!db) {
        int rc = open_db(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db, m_busy_timeout_ms);
        if (rc != SQLITE_OK) {
            m_log.write("prefs: cannot create " + where + " (" + describe(db.get()) + ")" + memory_only);
            return true;
        }
    }
    std::string error;
    bool busy = false;
    if (attach(db.release(), version, rebuild, has_table, has_record, error, busy)) {
        if (!first)
            m_log.write("prefs: " + where + " is free again; its preferences are read");
        // What changed while the file was locked goes in now.
        if (has_unsaved())
            flush();
        return true;
    }
    if (busy) {
        if (first)
            m_log.write("prefs: " + where + " is locked by another program (" + error + ")" + later);
        return false;
    }
    m_log.write("prefs: cannot write " + where + " (" + error
                + "); using the saved preferences and keeping changes in memory for this run");
    return true;
}

// Takes ownership of db (closing it on failure), brings its layout to the
// current version and prepares it for writes.
bool sqlite_prefs::attach(sqlite3* db, int version, bool rebuild, bool has_table, bool has_record, std::string& error,
                          bool& busy)
{
    db_handle owned(db);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A rollback journal keeps the store one file at rest and readable from
    // places that cannot be written. EXTRA is FULL plus a sync of the folder
    // once the journal is removed, which is what makes a commit survive a
    // power cut in this journal mode. A foreign file that cannot leave WAL
    // mode stays in it, which is durable too.
    run(db, "PRAGMA journal_mode=DELETE");
    auto fail = [&](int rc) {
        error = describe(db);
        busy = is_busy(rc);
        return false;
    };
    if (int rc = sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return fail(rc);
    // A newer version's file is used as it is: its layout is its own.
    const bool newer = version > schema_version;
    if (!newer && (version < schema_version || rebuild || !has_table || !has_record))
        if (int rc = migrate(db, rebuild, has_table, has_record); rc != SQLITE_OK)
            return fail(rc);
    sqlite3_stmt* raw = nullptr;
    if (int rc = sqlite3_prepare_v2(db, upsert_sql, -1, &raw, nullptr); rc != SQLITE_OK)
        return fail(rc);
    stmt_handle upsert(raw);
    stmt_handle add_completion;
    stmt_handle add_opened;
    if (!newer || has_record) {
        if (int rc = sqlite3_prepare_v2(db, add_completion_sql, -1, &raw, nullptr); rc != SQLITE_OK)
            return fail(rc);
        add_completion.reset(raw);
        if (int rc = sqlite3_prepare_v2(db, add_opened_sql, -1, &raw, nullptr); rc != SQLITE_OK)
            return fail(rc);
        add_opened.reset(raw);
    } else {
        m_log.write("prefs: " + quoted(m_path) + " is of a newer version whose record of finished glyphs is its own;"
                    " this run keeps its completions in memory");
        m_pending_completions.clear();
        m_pending_opened.clear();
        m_clear_pending = false;
    }
    m_upsert = upsert.release();
    m_add_completion = add_completion.release();
    m_add_opened = add_opened.release();
    m_db = owned.release();
    return true;
}

// What the file holds, joined with what changed in memory since it was last
// read: a changed key keeps its value in memory, except a counter, which adds
// what was counted meanwhile to the stored count.
void sqlite_prefs::merge_stored(value_map stored)
{
    value_map result = stored;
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

// Renames the file at m_path to an unused name next to it. Journal files
// beside it belong to it and move along: left behind, SQLite would delete
// them or replay them into the fresh store.
bool sqlite_prefs::set_aside(const std::string& reason)
{
    const std::string where = quoted(m_path);
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(m_path, ec))) {
        m_log.write("prefs: " + where + " is not a usable preferences store (" + reason
                    + ") and is not a regular file, so it is left alone" + memory_only);
        return false;
    }
    const fs::path target = aside_name(m_path);
    fs::rename(m_path, target, ec);
    if (ec) {
        m_log.write("prefs: " + where + " is not a usable preferences store (" + reason
                    + ") and cannot be moved aside (" + ec.message() + ")" + memory_only);
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path side = m_path;
        side += suffix;
        if (fs::is_regular_file(fs::symlink_status(side, ec))) {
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
    if (m_db || m_waiting)
        save(it->first);
}

void sqlite_prefs::retry()
{
    if (!m_waiting && (!m_db || !has_unsaved()))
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
    if (!m_db)
        return;
    std::string error;
    bool busy = false;
    if (write_unsaved(error, busy)) {
        if (m_failing)
            m_log.write("prefs: saving to " + quoted(m_path) + " works again");
        m_failing = false;
        return;
    }
    // One line per run of failures, so a full disk or a long lock does not flood the log.
    if (!m_failing)
        m_log.write("prefs: could not save to " + quoted(m_path) + " (" + error + ")"
                    + (busy ? "; keeping changes in memory and trying again every second"
                            : "; keeping changes in memory until a save succeeds"));
    m_failing = true;
    m_next_try = std::chrono::steady_clock::now() + m_settings.retry_interval;
}

// Writes every unsaved key in one transaction; all or none reach the file.
bool sqlite_prefs::write_unsaved(std::string& error, bool& busy)
{
    auto give_up = [&](int rc) {
        error = describe(m_db);
        busy = is_busy(rc);
        if (!sqlite3_get_autocommit(m_db))
            run(m_db, "ROLLBACK");
        return false;
    };
    if (int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return give_up(rc);
    if (int rc = SQLITE_OK; !write_record(rc))
        return give_up(rc);
    for (const std::string& key : m_unsaved) {
        sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(m_upsert, 2, get_int(key));
        int rc = sqlite3_step(m_upsert);
        if (rc != SQLITE_DONE) {
            bool result = give_up(rc);
            sqlite3_reset(m_upsert);
            sqlite3_clear_bindings(m_upsert);
            return result;
        }
        sqlite3_reset(m_upsert);
    }
    sqlite3_clear_bindings(m_upsert);
    if (int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return give_up(rc);
    m_unsaved.clear();
    m_read = m_values;
    m_pending_completions.clear();
    m_pending_opened.clear();
    m_clear_pending = false;
    return true;
}

// Inside write_unsaved's transaction: the reset and the additions to the
// record, when the file keeps one of this layout.
bool sqlite_prefs::write_record(int& rc)
{
    if (!m_add_completion)
        return true;
    if (m_clear_pending && (rc = sqlite3_exec(m_db, "DELETE FROM completions; DELETE FROM glyphs_opened", nullptr,
                                              nullptr, nullptr))
            != SQLITE_OK)
        return false;
    auto step = [&](sqlite3_stmt* stmt) {
        rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    for (const completion& c : m_pending_completions) {
        sqlite3_bind_text(m_add_completion, 1, c.screen.data(), static_cast<int>(c.screen.size()), SQLITE_STATIC);
        sqlite3_bind_int64(m_add_completion, 2, c.time);
        if (c.accuracy)
            sqlite3_bind_double(m_add_completion, 3, *c.accuracy);
        else
            sqlite3_bind_null(m_add_completion, 3);
        if (!step(m_add_completion))
            return false;
    }
    for (const std::string& screen : m_pending_opened) {
        sqlite3_bind_text(m_add_opened, 1, screen.data(), static_cast<int>(screen.size()), SQLITE_STATIC);
        if (!step(m_add_opened))
            return false;
    }
    rc = SQLITE_OK;
    return true;
}

}
