/*
 * Drives the SQLite preference store from outside: a test prepares a file in a fresh folder, opens
 * the store on it, changes values, then reopens it or queries the file through a separate SQLite
 * connection to see what reached the disk. The log is checked alongside, because the store has to
 * say once why it set a file aside or kept to memory. Failures are real ones, made with
 * permissions, file size limits, locks held by another connection and killed child processes.
 * Values are read back from the file once the store is dropped or reports nothing unsaved.
 */
#include "system/prefs/sqlite_prefs.h"

#include "engine/log.h"
#include "system/prefs/prefs_location.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using bram::app_log;
using bram::sqlite_prefs;

namespace {

// A fresh folder under the system temp folder, removed with all it holds.
class temp_dir {
public:
    temp_dir()
    {
        // The counter separates folders within one process, the process id separates runs side by
        // side, and the random number covers a process id that comes up again while an old folder
        // still exists.
        static int counter = 0;
        std::random_device entropy;
        m_path = fs::temp_directory_path()
            / ("bram-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-"
               + std::to_string(entropy()));
        fs::create_directories(m_path);
    }
    ~temp_dir()
    {
        // Folders a test made read-only must be writable again to be emptied.
        std::error_code ec;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        // The iterator hands out a folder before it descends into it on the next increment, so the
        // permissions are widened just in time. The error_code overloads keep the destructor from
        // throwing.
        for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            std::error_code ignored;
            if (it->is_directory(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(m_path, ec);
    }
    // A copy would remove the same folder a second time, and the first removal would pull it away
    // from the object still using it.
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Gives an empty string when the file cannot be opened, so a comparison with non-empty content
// also proves that the file is there.
std::string read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces an existing file whole. The stream closes when the function returns, so the bytes are
// in the file before a store opens it.
void write_bytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Searching the log for the path with its closing quote keeps a longer name, such as prefs.db.bad-
// with a suffix, from passing as a mention of prefs.db.
std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

std::string dump(const app_log& log)
{
    std::string text;
    for (const auto& line : log.lines())
        text += "\n  " + line;
    return text.empty() ? " (log is empty)" : text;
}

// Entries of folder whose names start with prefix, sorted.
std::vector<fs::path> entries_starting(const fs::path& folder, const std::string& prefix)
{
    std::vector<fs::path> found;
    // Searching backwards from position 0 can match at the start of the name and nowhere else,
    // which makes rfind a prefix test.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            found.push_back(entry.path());
    // Folder order is unspecified. After sorting, a moved database comes before the same name with
    // "-wal" added, so callers may take the first entry as the database.
    std::sort(found.begin(), found.end());
    return found;
}

// Runs SQL on a database file directly, as another program would have.
void run_sql(const fs::path& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    // sqlite3_exec runs the statements of the string in turn and stops at the first error, so a
    // schema and its rows can be passed together.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The text must be copied before the two calls below, since both sources belong to SQLite.
    // sqlite3_errmsg also covers a failed open, where no statement ran.
    const std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    sqlite3_close(db);
    // A failed ASSERT leaves this function and not the calling test, which is marked as failed but
    // goes on; the connection is closed by then.
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// A genuine store file holding enough rows to span several pages.
void write_large_store(const fs::path& path)
{
    // The TEXT primary key gives the table a separate index, so the 400 keys are stored twice and
    // the file runs well past its first pages.
    run_sql(path,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
            "INSERT INTO prefs SELECT 'lesson-' || i || '-best-score', i FROM n;");
}

bool running_as_root()
{
    return ::geteuid() == 0;
}

// Permission bits do not bind root, so a test that needs them runs again in
// a child process as the unprivileged user nobody when the suite runs as root.
void run_as_nobody()
{
    // This link leads to the running test binary whatever the working directory is, and the filter
    // narrows the child to the test that called this function.
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    const fs::path out = fs::temp_directory_path() / ("bram-nobody-" + std::to_string(::getpid()) + ".txt");
    // In the child running_as_root is false, so the test goes on into its body there instead of
    // calling this function again.
    const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups -- '" + exe.string()
        + "' --gtest_filter='" + filter + "' > '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = read_bytes(out);
    fs::remove(out);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << output;
    // A run whose filter matches no test can still exit with 0, so the exit status alone proves
    // little; the OK line shows that the test ran and passed.
    EXPECT_NE(output.find("[       OK ] " + filter), std::string::npos) << "the test did not run as nobody:\n" << output;
}

void make_read_only(const fs::path& folder)
{
    // Files inside can still be found and read, but nothing can be created, renamed or deleted in
    // the folder. That also rules out a journal beside an existing database.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
}

// Runs body in a forked child, so process-wide limits stay out of the test
// runner. Returns what the child reported; empty when all its checks passed.
std::string run_in_child(const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "fork failed";
    // A gtest check that failed in the child would be recorded in its copy of the runner and lost,
    // which is why the body returns its findings as text.
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        // An exception that left this branch would unwind into the child's copy of the test
        // runner, and two processes would then go on with the suite.
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("exception: ") + e.what();
        }
        // The child leaves through _exit, which skips exit handlers and does not flush stdio
        // buffers inherited from the parent, whose text would otherwise appear twice. A report not
        // written in full gives status 1.
        ssize_t written = ::write(fds[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[512];
    ssize_t n;
    // The pipe is emptied before the wait, because a child blocked on a full pipe could not exit.
    // The end of the data arrives only since the parent has closed its own write end.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A crash before the report was written would look like success, as the report is then empty;
    // the added status makes it a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report += " (child ended with status " + std::to_string(status) + ")";
    return report;
}

// Opening path must give a working store that keeps to memory and says so once.
void expect_memory_only(const fs::path& path)
{
    app_log log;
    auto store = sqlite_prefs::open(path, log);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->backed_by_file());
    ASSERT_EQ(log.lines().size(), 1u) << dump(log);
    EXPECT_NE(log.lines()[0].find(quoted(path)), std::string::npos) << dump(log);

    store->set_int("volume", 6);
    EXPECT_EQ(store->get_int("volume"), 6);
    EXPECT_EQ(store->all(), (std::map<std::string, int>{{"volume", 6}}));
    EXPECT_EQ(log.lines().size(), 1u) << dump(log);
    // For a path that leads through a plain file the lookup fails with ENOTDIR, which fs::exists
    // takes as not there rather than as an error.
    EXPECT_FALSE(fs::exists(path));
}

// Like expect_memory_only, for a path where something that is not a
// preference file already stands and must stay.
void expect_memory_only_keeping(const fs::path& path)
{
    app_log log;
    auto store = sqlite_prefs::open(path, log);
    EXPECT_FALSE(store->backed_by_file());
    ASSERT_EQ(log.lines().size(), 1u) << dump(log);
    EXPECT_NE(log.lines()[0].find(quoted(path)), std::string::npos) << dump(log);
    store->set_int("volume", 6);
    EXPECT_EQ(store->get_int("volume"), 6);
    // The store goes before the caller inspects the path, so anything its destructor did there
    // would be noticed too.
    store.reset();
}

TEST(sqlite_prefs, values_survive_closing_and_reopening)
{
    temp_dir dir;
    // Neither folder exists yet, so opening has to create both before it can create the file.
    const fs::path path = dir.path() / "nested" / "deeper" / "prefs.db";
    // The limits of int must come back unchanged, and so must awkward keys. The one with a NUL
    // inside is built with its length of 10; a store that handled keys as C strings would cut it
    // to three characters.
    const std::map<std::string, int> values = {
        {"volume", 7},
        {"lowest", INT_MIN},
        {"highest", INT_MAX},
        {"zero", 0},
        {"negative", -42},
        {"", 5},
        {"größe ✎ 字", 3},
        {std::string("nul\0inside", 10), 11},
        {std::string(300, 'k'), 12},
    };
    {
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        ASSERT_TRUE(store->backed_by_file()) << dump(log);
        for (const auto& [key, value] : values)
            store->set_int(key, value);
        EXPECT_EQ(store->all(), values);
        EXPECT_TRUE(log.lines().empty()) << dump(log);
    }
    app_log log;
    auto reopened = sqlite_prefs::open(path, log);
    EXPECT_TRUE(reopened->backed_by_file());
    EXPECT_EQ(reopened->all(), values);
    for (const auto& [key, value] : values)
        EXPECT_EQ(reopened->get_int(key), value) << key;
    EXPECT_TRUE(log.lines().empty()) << dump(log);
}

TEST(sqlite_prefs, missing_keys_read_zero_and_overwrites_keep_the_latest)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    {
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        // Asking for a missing key gives 0 and must leave no row behind; the comparison of all()
        // after reopening would show one.
        EXPECT_EQ(store->get_int("never stored"), 0);
        store->set_int("level", 3);
        store->set_int("level", -8);
        store->set_int("level", 21);
        EXPECT_EQ(store->get_int("level"), 21);
    }
    app_log log;
    auto reopened = sqlite_prefs::open(path, log);
    EXPECT_EQ(reopened->get_int("never stored"), 0);
    EXPECT_EQ(reopened->all(), (std::map<std::string, int>{{"level", 21}}));
}

// Whatever the damage, the outcome is the same: the file is renamed with its bytes unchanged, an
// empty store takes its place, and one log line names both files. A further opening then has to be
// silent.
TEST(sqlite_prefs, unusable_files_are_moved_aside_and_kept)
{
    struct bad_file {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const bad_file cases[] = {
        {"garbage bytes",
         [](const fs::path& p) {
             // The fixed seed gives the same 8192 bytes in each run, so a failure can be repeated.
             std::mt19937 rng(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(rng());
             write_bytes(p, bytes);
         }},
        {"text file", [](const fs::path& p) { write_bytes(p, "volume=7\nlevel=3\n"); }},
        {"store truncated to half",
         [](const fs::path& p) {
             // The header is left whole and still describes the longer file, so the loss shows
             // only when the header is held against the rest.
             write_large_store(p);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"store cut inside its header",
         [](const fs::path& p) {
             write_large_store(p);
             // SQLite's header takes 100 bytes. With 60 the file still starts like a database but
             // has no complete header.
             fs::resize_file(p, 60);
         }},
        {"store with a zeroed page",
         [](const fs::path& p) {
             write_large_store(p);
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // With SQLite's default page size of 4096 this wipes the second page, while the
             // first, with the header and the schema, stays good.
             f.seekp(4096);
             f << std::string(4096, '\0');
         }},
        {"damage only an integrity check sees",
         [](const fs::path& p) {
             // The prefs table reads fine; a page of another table is zeroed.
             run_sql(p,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "INSERT INTO prefs VALUES('volume', 3);"
                     "CREATE TABLE notes(body TEXT);"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                     "INSERT INTO notes SELECT printf('%.1000c', 'x') FROM n;");
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             // About four rows of 1000 characters fit a page, so the 40 notes take about ten
             // pages. The prefs table was created first and lies in front, which puts the seventh
             // page inside the notes.
             f.seekp(6 * 4096);
             f << std::string(4096, '\0');
         }},
        {"prefs table with other columns",
         [](const fs::path& p) {
             run_sql(p, "CREATE TABLE prefs(name TEXT, level REAL); INSERT INTO prefs VALUES('a', 1.5);");
         }},
        {"other tables only",
         [](const fs::path& p) { run_sql(p, "CREATE TABLE scores(child TEXT, stars INTEGER);"); }},
        {"prefs keys that are numbers",
         [](const fs::path& p) { run_sql(p, "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value INTEGER);"); }},
        // A trigger that never ends: it would hang the first write.
        {"a trigger",
         [](const fs::path& p) {
             // The triggers have to be recognised from the schema, since a trial write would not
             // return. Updates and inserts are both covered, as a value may be saved through
             // either.
             run_sql(p,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "INSERT INTO prefs VALUES('val', 2);"
                     "CREATE TRIGGER spin BEFORE UPDATE ON prefs BEGIN "
                     "  SELECT count(*) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                     "  SELECT i FROM n); END;"
                     "CREATE TRIGGER spin_insert BEFORE INSERT ON prefs BEGIN "
                     "  SELECT count(*) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                     "  SELECT i FROM n); END;");
         }},
        {"a trigger in a newer version",
         [](const fs::path& p) {
             // Version 99 is above the store's own. Other tests show newer files being used as
             // they are, but a trigger rules that out whatever the version.
             run_sql(p,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "CREATE TABLE seen(n INTEGER);"
                     "CREATE TRIGGER count_writes AFTER INSERT ON prefs BEGIN INSERT INTO seen VALUES(1); END;"
                     "PRAGMA user_version = 99;");
         }},
        {"a view",
         [](const fs::path& p) {
             run_sql(p,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "CREATE VIEW everything AS SELECT * FROM prefs;");
         }},
        {"another table beside prefs",
         [](const fs::path& p) {
             // user_version stays at 0 here, so the extra table cannot be put down to a newer
             // layout.
             run_sql(p,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "CREATE TABLE notes(body TEXT);");
         }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_dir dir;
        const fs::path path = dir.path() / "prefs.db";
        c.make(path);
        // Taken before opening and compared with the moved file below, so any attempt to repair
        // the file on its way aside would be noticed.
        const std::string before = read_bytes(path);

        app_log log;
        auto store = sqlite_prefs::open(path, log);
        EXPECT_TRUE(store->backed_by_file());
        EXPECT_TRUE(store->all().empty());

        // The prefix also matches a journal or log moved along with the database, so a single
        // entry means that the file went alone.
        const auto aside = entries_starting(dir.path(), "prefs.db.bad-");
        ASSERT_EQ(aside.size(), 1u);
        ASSERT_EQ(log.lines().size(), 1u) << dump(log);
        EXPECT_NE(log.lines()[0].find(quoted(path)), std::string::npos) << dump(log);
        EXPECT_NE(log.lines()[0].find(quoted(aside[0])), std::string::npos) << dump(log);
        EXPECT_EQ(read_bytes(aside[0]), before);

        store->set_int("volume", 4);
        store.reset();
        // A separate log, because the first already holds its one line. The replacement must be a
        // complete store by now and give no cause for another.
        app_log again;
        auto reopened = sqlite_prefs::open(path, again);
        EXPECT_EQ(reopened->get_int("volume"), 4);
        EXPECT_TRUE(again.lines().empty()) << dump(again);
    }
}

TEST(sqlite_prefs, an_empty_file_becomes_the_store_in_place)
{
    // A store whose creation was cut short can be left as an empty file.
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    // SQLite takes a file of zero bytes as a new, empty database, so there is nothing in it to set
    // aside.
    write_bytes(path, "");
    {
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        EXPECT_TRUE(store->backed_by_file());
        EXPECT_TRUE(log.lines().empty()) << dump(log);
        store->set_int("volume", 2);
    }
    EXPECT_TRUE(entries_starting(dir.path(), "prefs.db.bad-").empty());
    app_log log;
    EXPECT_EQ(sqlite_prefs::open(path, log)->get_int("volume"), 2);
}

TEST(sqlite_prefs, a_second_bad_file_does_not_replace_the_first)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    for (const char* content : {"first bad file", "second bad file"}) {
        write_bytes(path, content);
        app_log log;
        // Opening alone moves the bad file. The returned store is gone at the end of the
        // statement, and the next round overwrites the fresh database with the second bad content.
        sqlite_prefs::open(path, log);
    }
    // Comparing contents as a set leaves the names of the moved files open and still shows that
    // both texts exist.
    std::set<std::string> kept;
    for (const auto& p : entries_starting(dir.path(), "prefs.db.bad-"))
        kept.insert(read_bytes(p));
    EXPECT_EQ(kept, (std::set<std::string>{"first bad file", "second bad file"}));
}

TEST(sqlite_prefs, a_write_ahead_log_beside_a_bad_file_goes_with_it)
{
    // Left behind, the log would be deleted or replayed into the fresh store.
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    fs::path wal = path;
    wal += "-wal";
    write_bytes(path, "not a database at all, just some words that fill a page");
    write_bytes(wal, "log of the bad file");

    app_log log;
    auto store = sqlite_prefs::open(path, log);
    EXPECT_TRUE(store->backed_by_file());
    store->set_int("volume", 1);
    // Checked after a write, so a log that saving brought back under the old name would be seen as
    // well.
    EXPECT_FALSE(fs::exists(wal));

    const auto aside = entries_starting(dir.path(), "prefs.db.bad-");
    ASSERT_FALSE(aside.empty());
    // SQLite looks for a log under the database's name plus "-wal", so the moved pair must keep
    // that relation to remain usable together.
    fs::path moved_wal = aside[0];
    moved_wal += "-wal";
    EXPECT_EQ(read_bytes(moved_wal), "log of the bad file");
}

TEST(sqlite_prefs, entries_that_are_not_ints_read_as_zero)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    // A column declared INTEGER does not keep other types out in SQLite: 'Ada' stays text, 0.5
    // stays a real and the blob a blob. 1099511627776 is an integer, but beyond the range of int.
    // That makes four unusable rows beside one good one.
    run_sql(path,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "INSERT INTO prefs VALUES ('level', 4), ('name', 'Ada'), ('ratio', 0.5), "
            "('huge', 1099511627776), ('picture', x'00ff');");
    {
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        EXPECT_TRUE(store->backed_by_file());
        EXPECT_EQ(store->all(), (std::map<std::string, int>{{"level", 4}}));
        EXPECT_EQ(store->get_int("name"), 0);
        ASSERT_EQ(log.lines().size(), 1u) << dump(log);
        EXPECT_NE(log.lines()[0].find("4 entries"), std::string::npos) << dump(log);
        // Saving under a key whose row was unreadable must replace that row. After reopening, name
        // is a normal entry, while the other three are still left out.
        store->set_int("name", 9);
    }
    EXPECT_TRUE(entries_starting(dir.path(), "prefs.db.bad-").empty());
    app_log log;
    auto reopened = sqlite_prefs::open(path, log);
    EXPECT_EQ(reopened->all(), (std::map<std::string, int>{{"level", 4}, {"name", 9}}));
}

TEST(sqlite_prefs, a_path_through_a_file_keeps_preferences_in_memory)
{
    temp_dir dir;
    // The parent is a plain file, so no folder can be made there. Permissions play no part, and
    // the test holds for root as well.
    write_bytes(dir.path() / "plain", "a file where a folder should be");
    expect_memory_only(dir.path() / "plain" / "prefs.db");
}

TEST(sqlite_prefs, read_only_folders_keep_preferences_in_memory)
{
    // As root the body is left to the child process, and its result is taken from there. The child
    // reaches this line under another user id and falls through.
    if (running_as_root())
        return run_as_nobody();
    temp_dir dir;
    const fs::path folder = dir.path() / "locked";
    fs::create_directory(folder);
    make_read_only(folder);
    // The first path fails when the file is created, the second already when its folder is.
    for (const fs::path& path : {folder / "prefs.db", folder / "inner" / "prefs.db"}) {
        SCOPED_TRACE(path.string());
        expect_memory_only(path);
    }
}

TEST(sqlite_prefs, a_store_in_a_read_only_folder_keeps_its_saved_values)
{
    if (running_as_root())
        return run_as_nobody();
    temp_dir dir;
    const fs::path folder = dir.path() / "locked";
    const fs::path path = folder / "prefs.db";
    {
        app_log log;
        // The file has to exist before the folder is locked, and the store is gone at the end of
        // the statement, so nothing of it is still open when the permissions change.
        sqlite_prefs::open(path, log)->set_int("volume", 3);
    }
    make_read_only(folder);
    {
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        // The file itself could be written, but SQLite has to create a journal or log beside it to
        // change it. The store therefore reads the saved values and keeps new ones in memory.
        EXPECT_FALSE(store->backed_by_file());
        EXPECT_EQ(store->get_int("volume"), 3);
        ASSERT_EQ(log.lines().size(), 1u) << dump(log);
        EXPECT_NE(log.lines()[0].find(quoted(path)), std::string::npos) << dump(log);
        store->set_int("volume", 9);
        EXPECT_EQ(store->get_int("volume"), 9);
    }
    // With the folder open again the file must still say 3, since the 9 was held in memory and
    // ended with that store.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    app_log log;
    EXPECT_EQ(sqlite_prefs::open(path, log)->get_int("volume"), 3);
}

TEST(sqlite_prefs, a_bad_file_that_cannot_be_moved_is_left_alone)
{
    if (running_as_root())
        return run_as_nobody();
    temp_dir dir;
    const fs::path folder = dir.path() / "locked";
    const fs::path path = folder / "prefs.db";
    fs::create_directory(folder);
    write_bytes(path, "garbage that is no database");
    make_read_only(folder);

    app_log log;
    auto store = sqlite_prefs::open(path, log);
    EXPECT_FALSE(store->backed_by_file());
    EXPECT_EQ(log.lines().size(), 1u) << dump(log);
    store->set_int("volume", 5);
    EXPECT_EQ(store->get_int("volume"), 5);
    // The folder's permissions prevent renaming but not overwriting the file, so a store that
    // cleared the bad file in place would be caught here.
    EXPECT_EQ(read_bytes(path), "garbage that is no database");
}

TEST(sqlite_prefs, a_failed_write_stays_in_memory_and_is_saved_by_the_next_good_one)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    const std::string problems = run_in_child([&]() -> std::string {
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        if (!store->backed_by_file())
            return "store is not on disk:" + dump(log);
        store->set_int("stars", 1);

        // A file size limit of one byte makes every write fail, as a full disk would.
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored before the limit goes down; otherwise the first write past it would
        // kill the child instead of failing with EFBIG.
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit is lowered. The hard limit keeps its value, which lets the child
        // raise the soft one again without privileges.
        rlimit tiny = saved;
        tiny.rlim_cur = 1;
        if (::setrlimit(RLIMIT_FSIZE, &tiny) != 0)
            return "cannot limit the file size";
        store->set_int("stars", 2);
        store->set_int("badge", 5);
        std::string report;
        if (store->get_int("stars") != 2 || store->get_int("badge") != 5)
            report += "values lost while writes fail; ";
        // Two values failed to save, yet one line is expected: the store reports that saving
        // stopped working, not each value it could not save.
        if (log.lines().size() != 1 || log.lines()[0].find(quoted(path)) == std::string::npos)
            report += "expected one line naming the file for the failed writes:" + dump(log) + "; ";

        ::setrlimit(RLIMIT_FSIZE, &saved);
        // Saving level has to carry the two waiting values along, and the second line marks the
        // recovery. The parent then finds badge 5, level 3 and stars 2 in the file.
        store->set_int("level", 3);
        if (log.lines().size() != 2)
            report += "expected one more line once saving works again:" + dump(log) + "; ";
        return report;
    });
    EXPECT_EQ(problems, "");

    app_log log;
    auto reopened = sqlite_prefs::open(path, log);
    EXPECT_EQ(reopened->all(), (std::map<std::string, int>{{"badge", 5}, {"level", 3}, {"stars", 2}}));
    EXPECT_TRUE(log.lines().empty()) << dump(log);
}

// False means the end of the pipe, an error or a partial value. POSIX makes pipe writes this small
// atomic, so a killed writer leaves a whole number or none. A read interrupted by a signal is
// repeated.
bool read_int(int fd, int& value)
{
    ssize_t n;
    do
        n = ::read(fd, &value, sizeof value);
    while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof value);
}

TEST(sqlite_prefs, a_killed_writer_leaves_the_last_value_or_the_one_in_flight)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    std::mt19937 rng(20240611);
    int held = 0; // what the store held when the test last opened it

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The writer reports each value once set_int has returned.
            ::close(fds[0]);
            app_log log;
            auto store = sqlite_prefs::open(path, log);
            // Opening after a kill must be uneventful, so a log line counts as a failure too. The
            // parent expects death by SIGKILL and reports a writer that ended with status 3 or 4.
            if (!store->backed_by_file() || !log.lines().empty())
                ::_exit(3);
            int value = store->get_int("counter");
            for (;;) {
                store->set_int("counter", ++value);
                if (::write(fds[1], &value, sizeof value) != static_cast<ssize_t>(sizeof value))
                    ::_exit(4);
            }
        }
        ::close(fds[1]);

        // Every third writer is killed soon after it starts, perhaps while it
        // still opens the store; the others once they have written.
        const bool from_start = round % 3 == 0;
        // A writer killed early may not report anything. The value held after the previous round
        // is then the last one known to be saved.
        int acknowledged = held;
        int value = 0;
        // Waiting for the first report ensures that this writer has opened the store and saved at
        // least one value before the delay begins.
        if (!from_start && read_int(fds[0], value))
            acknowledged = value;
        std::uniform_int_distribution<int> delay_us(0, from_start ? 5000 : 20000);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Reports sent before the kill are still in the pipe, and the last of them counts. The
        // loop ends because the dead child held the only write end left.
        while (read_int(fds[0], value))
            acknowledged = value;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer stopped by itself, status " << status;

        app_log log;
        // This store is closed at the end of the round, before the next fork, because an open
        // SQLite connection must not be carried into a child process.
        auto store = sqlite_prefs::open(path, log);
        ASSERT_TRUE(store->backed_by_file()) << dump(log);
        EXPECT_TRUE(log.lines().empty()) << dump(log);
        held = store->get_int("counter");
        // The writer saves first and reports second, so a kill between the two leaves the file one
        // ahead. With 7 reported, 7 and 8 are both right; 6 would be a lost value.
        EXPECT_TRUE(held == acknowledged || held == acknowledged + 1)
            << "store holds " << held << ", last acknowledged write was " << acknowledged;
    }
}

// Sets or unsets an environment variable, restoring it afterwards.
class env_override {
public:
    env_override(const char* name, std::optional<std::string> value)
        : m_name(name)
    {
        // A variable that was not set leaves m_saved empty, so the destructor unsets it again
        // rather than leaving an empty string. The value is copied because getenv's pointer may
        // not outlast a change of the variable.
        if (const char* old = std::getenv(name))
            m_saved = old;
        apply(value);
    }
    ~env_override() { apply(m_saved); }
    env_override(const env_override&) = delete;
    env_override& operator=(const env_override&) = delete;

private:
    void apply(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(m_name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    std::string m_name;
    std::optional<std::string> m_saved;
};

TEST(default_prefs_path, prefers_an_absolute_xdg_data_home_then_an_absolute_home_then_the_account_home)
{
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_TRUE(account && account->pw_dir && fs::path(account->pw_dir).is_absolute());
    // The account's home differs between machines, so the expected path is built at run time, and
    // at once, because getpwuid returns a buffer that later calls may overwrite.
    const std::string account_file = (fs::path(account->pw_dir) / ".local/share/brambleton/prefs.db").string();
    struct row {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    // An empty or relative value is treated like an unset one, first for XDG_DATA_HOME and then
    // for HOME; when neither is usable, the account's folder is expected.
    const row rows[] = {
        {"/data/xdg", "/home/ada", "/data/xdg/brambleton/prefs.db"},
        {std::nullopt, "/home/ada", "/home/ada/.local/share/brambleton/prefs.db"},
        {"", "/home/ada", "/home/ada/.local/share/brambleton/prefs.db"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/brambleton/prefs.db"},
        // A relative HOME would put the file under the folder the app started in.
        {std::nullopt, "relative/home", account_file},
        {"relative/data", ".", account_file},
        {std::nullopt, "", account_file},
        {std::nullopt, std::nullopt, account_file},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("XDG_DATA_HOME " + r.xdg.value_or("(unset)") + ", HOME " + r.home.value_or("(unset)"));
        // Both overrides end with the loop body, so each row starts from the environment the test
        // was run in.
        env_override home("HOME", r.home);
        env_override xdg("XDG_DATA_HOME", r.xdg);
        EXPECT_EQ(bram::default_prefs_path(), fs::path(r.expected));
    }
}

}

namespace {

using bram::prefs_settings;

// One SQL query's single integer result, read directly from the file.
long long query_int(const fs::path& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    // Opened read-only, so a query cannot create a missing file or change what is being checked.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    // Stays in place when the query cannot be prepared or finds no row, and so fails a comparison
    // with any value the tests expect. A NULL result, by contrast, reads as 0.
    long long result = LLONG_MIN;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        result = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

// A connection of another program holding the store's file locked.
class lock_holder {
public:
    explicit lock_holder(const fs::path& path)
    {
        sqlite3_open(path.c_str(), &m_db);
        // EXCLUSIVE shuts out readers too, as a writer in the middle of its commit does.
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
    }
    ~lock_holder() { release(); }
    // Runs inside the open exclusive transaction, so other connections see the change only after
    // the COMMIT in release.
    void exec(const std::string& sql)
    {
        EXPECT_EQ(sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
    }
    void release()
    {
        // A test may release the lock early; the null pointer then turns the destructor's call
        // into a no-op.
        if (!m_db)
            return;
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
    }

private:
    sqlite3* m_db = nullptr;
};

prefs_settings quick_retry()
{
    prefs_settings s;
    // Changes to a counter made while the file is out of reach are added to the stored number
    // instead of replacing it.
    s.counters = {"val"};
    // With no interval between attempts, tests can call retry back to back without sleeping.
    s.retry_interval = std::chrono::milliseconds(0);
    return s;
}

// Counts lines and not occurrences: a text found twice in one line counts once.
std::size_t lines_with(const app_log& log, const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(log.lines().begin(), log.lines().end(),
                                                  [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

}

TEST(sqlite_prefs, what_is_not_a_regular_file_is_left_alone)
{
    struct thing {
        const char* name;
        std::function<bool(const fs::path&)> make; // false: cannot be made here
        fs::file_type type;
    };
    const thing things[] = {
        {"folder with the user's files",
         [](const fs::path& p) {
             fs::create_directory(p);
             write_bytes(p / "note.txt", "kept");
             return true;
         },
         fs::file_type::directory},
        {"fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, fs::file_type::fifo},
        // A null device of its own, never the system's; only root may make one.
        {"device node", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         fs::file_type::character},
        {"link to a folder",
         [](const fs::path& p) {
             fs::create_directory(p.parent_path() / "real");
             // The target is relative and resolves against the folder holding the link, where
             // "real" has just been made.
             fs::create_directory_symlink("real", p);
             return true;
         },
         fs::file_type::symlink},
    };
    for (const auto& t : things) {
        SCOPED_TRACE(t.name);
        temp_dir dir;
        const fs::path path = dir.path() / "prefs.db";
        // A thing that cannot be made here skips its case without failing the test, as the device
        // node does for an ordinary user. The printed reason comes from the call that failed.
        if (!t.make(path)) {
            std::printf("skipped the %s: %s\n", t.name, std::strerror(errno));
            continue;
        }
        EXPECT_FALSE(bram::check_prefs_location(path).ok());
        expect_memory_only_keeping(path);
        // symlink_status does not follow links, so in the last case the link itself must still be
        // there, not just the folder behind it.
        EXPECT_EQ(fs::symlink_status(path).type(), t.type);
        // The trailing dot leaves out prefs.db itself and matches names derived from it, such as a
        // file set aside, though not one like prefs.db-journal.
        EXPECT_TRUE(entries_starting(dir.path(), "prefs.db.").empty());
        if (t.type == fs::file_type::directory) {
            EXPECT_EQ(read_bytes(path / "note.txt"), "kept");
        }
    }
}

TEST(sqlite_prefs, compatible_layouts_are_read_and_migrated_never_reset)
{
    // The columns are named so that the same rows fit a table with an extra column. SQLite ignores
    // case in column names, so the layout with Key and Value takes them too.
    const char* const rows = "INSERT INTO prefs(key, value) VALUES('bgm', 2), ('val', 5), ('current_page', 3);";
    const std::pair<const char*, const char*> layouts[] = {
        {"the current layout without a version", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"},
        {"a nullable value", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER);"},
        {"one extra column", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, changed TEXT);"},
        {"INT for INTEGER", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INT NOT NULL);"},
        {"VARCHAR keys", "CREATE TABLE prefs(key VARCHAR(64) PRIMARY KEY, value INTEGER NOT NULL);"},
        {"no primary key", "CREATE TABLE prefs(key TEXT, value INTEGER);"},
        {"an index of its own", "CREATE TABLE prefs(Key TEXT, Value BIGINT); CREATE UNIQUE INDEX by_key ON prefs(Key);"},
        // The store's own columns, but a write of "UyirMei" would fail.
        {"a check of its own",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY CHECK(key <> 'UyirMei'), value INTEGER NOT NULL);"},
        {"without row ids", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"},
        {"version 1 already", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); PRAGMA user_version = 1;"},
    };
    const std::map<std::string, int> stored{{"bgm", 2}, {"current_page", 3}, {"val", 5}};
    for (const auto& [name, schema] : layouts) {
        SCOPED_TRACE(name);
        temp_dir dir;
        const fs::path path = dir.path() / "prefs.db";
        run_sql(path, std::string(schema) + rows);
        {
            app_log log;
            auto store = sqlite_prefs::open(path, log);
            EXPECT_TRUE(store->backed_by_file());
            EXPECT_EQ(store->all(), stored);
            EXPECT_TRUE(log.lines().empty()) << dump(log);
            // The layout with a check of its own refuses exactly this key, so the value can only
            // be saved if that table has been rebuilt rather than used as it was.
            store->set_int("UyirMei", 7);
        }
        EXPECT_TRUE(entries_starting(dir.path(), "prefs.db.").empty());
        EXPECT_EQ(query_int(path, "PRAGMA user_version"), sqlite_prefs::schema_version);
        // Two columns, with NOT NULL on value, are expected whatever the old table looked like, so
        // the extra column and the nullable value must both be gone.
        EXPECT_EQ(query_int(path, "SELECT count(*) FROM pragma_table_info('prefs')"), 2);
        EXPECT_EQ(query_int(path, "SELECT \"notnull\" FROM pragma_table_info('prefs') WHERE name = 'value'"), 1);
        // Migrated once: the next start finds the store's own layout and changes no schema.
        const int schema_after_migration = query_int(path, "PRAGMA schema_version");
        app_log log;
        auto again = sqlite_prefs::open(path, log);
        // SQLite raises schema_version with each change to the schema, so an equal number shows
        // that this opening altered no table.
        EXPECT_EQ(query_int(path, "PRAGMA schema_version"), schema_after_migration);
        auto expected = stored;
        expected["UyirMei"] = 7;
        EXPECT_EQ(again->all(), expected);
        EXPECT_TRUE(log.lines().empty()) << dump(log);
        // The migrated file starts an empty record of finished glyphs that takes rows.
        EXPECT_TRUE(again->record().completions().empty());
        again->record().add_completion("English_1");
        EXPECT_EQ(again->unsaved_count(), 0u) << dump(log);
        EXPECT_EQ(query_int(path, "SELECT count(*) FROM completions WHERE screen = 'English_1'"), 1);
    }
}

TEST(sqlite_prefs, a_newer_version_is_read_for_its_keys_and_keeps_the_rest)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    // Version 5 is newer than the store's own. The extra column has a default, so the store can
    // insert rows without knowing about it.
    run_sql(path,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL, changed INTEGER NOT NULL DEFAULT 0);"
            "INSERT INTO prefs VALUES('bgm', 1, 111), ('val', 9, 222);"
            "CREATE TABLE completions(glyph TEXT, stars INTEGER);"
            "CREATE INDEX by_glyph ON completions(glyph);"
            "INSERT INTO completions VALUES('A', 3), ('B', 2);"
            "PRAGMA user_version = 5;");
    {
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        EXPECT_TRUE(store->backed_by_file());
        EXPECT_EQ(store->all(), (std::map<std::string, int>{{"bgm", 1}, {"val", 9}}));
        // One value is updated and one inserted. The update must leave the other column alone:
        // replacing the whole row would reset changed from 111 to its default of 0.
        store->set_int("bgm", 4);
        store->set_int("current_page", 2);
        EXPECT_EQ(store->unsaved_count(), 0u) << dump(log);
    }
    EXPECT_TRUE(entries_starting(dir.path(), "prefs.db.").empty());
    EXPECT_EQ(query_int(path, "PRAGMA user_version"), 5);
    // 3 + 2 stars: both rows of a completions table the store cannot use are still there.
    EXPECT_EQ(query_int(path, "SELECT sum(stars) FROM completions"), 5);
    EXPECT_EQ(query_int(path, "SELECT changed FROM prefs WHERE key = 'bgm'"), 111);
    EXPECT_EQ(query_int(path, "SELECT changed FROM prefs WHERE key = 'val'"), 222);
    EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'bgm'"), 4);
    EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'current_page'"), 2);
}

TEST(sqlite_prefs, a_newer_version_with_a_record_of_its_own_keeps_it_and_this_run_keeps_completions_in_memory)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    run_sql(path,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "CREATE TABLE completions(glyph TEXT, stars INTEGER);"
            "CREATE TABLE glyphs_opened(screen TEXT PRIMARY KEY);"
            "INSERT INTO completions VALUES('A', 3);"
            "PRAGMA user_version = 5;");
    app_log log;
    auto store = sqlite_prefs::open(path, log);
    ASSERT_TRUE(store->backed_by_file());
    EXPECT_EQ(lines_with(log, "newer version"), 1u) << dump(log);
    store->record().add_completion("English_1");
    store->record().note_opened("English_1");
    store->set_int("bgm", 1);
    // The file's completions table has no screen column, so this count can come only from memory.
    EXPECT_EQ(store->record().completion_count("English_1"), 1);
    // Completions held in memory for the whole run do not count as unsaved; otherwise this number
    // could not return to 0 with such a file.
    EXPECT_EQ(store->unsaved_count(), 0u) << dump(log);
    store.reset();
    EXPECT_EQ(query_int(path, "SELECT count(*) FROM completions"), 1);
    EXPECT_EQ(query_int(path, "SELECT count(*) FROM glyphs_opened"), 0);
    EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'bgm'"), 1);
    EXPECT_EQ(query_int(path, "PRAGMA user_version"), 5);
}

TEST(sqlite_prefs, the_record_of_finished_glyphs_survives_reopening_and_so_does_its_reset)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    // The list covers a missing accuracy, which must not come back as 0, and one screen finished
    // twice, which must keep both rows in order. 0.75 and 1.5 have exact binary forms, so they can
    // be compared for equality.
    const std::vector<bram::completion> made = {
        {"English_1", 1773480600, std::nullopt},
        {"Tamil_3", 1773480660, 0.75},
        {"English_1", 1773567000, 1.5},
    };
    {
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        store->set_int("bgm", 1);
        std::size_t next = 0;
        // The clock reads next by reference, so each pass of the loop below gives its completion
        // the time listed for it.
        store->record().set_clock([&] { return made[next].time; });
        for (; next < made.size(); ++next)
            store->record().add_completion(made[next].screen, made[next].accuracy);
        EXPECT_TRUE(store->record().note_opened("English_1"));
        EXPECT_FALSE(store->record().note_opened("English_1"));
        EXPECT_EQ(store->unsaved_count(), 0u) << dump(log);
    }
    {
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        EXPECT_TRUE(log.lines().empty()) << dump(log);
        EXPECT_EQ(store->record().completions(), made);
        EXPECT_EQ(store->record().completion_count("English_1"), 2);
        EXPECT_EQ(store->record().completion_count("Tamil_3"), 1);
        EXPECT_EQ(store->record().completion_count("Tamil_4"), 0);
        EXPECT_TRUE(store->record().opened_before("English_1"));
        EXPECT_FALSE(store->record().opened_before("Tamil_3"));
        // A completion follows the reset in the same run. Saved in the wrong order, the deletion
        // would take Number_2 with it. bgm is no part of the record and must survive.
        store->record().clear_record();
        store->record().add_completion("Number_2");
    }
    app_log log;
    auto store = sqlite_prefs::open(path, log);
    ASSERT_EQ(store->record().completions().size(), 1u);
    EXPECT_EQ(store->record().completions()[0].screen, "Number_2");
    EXPECT_FALSE(store->record().opened_before("English_1"));
    EXPECT_EQ(store->all(), (std::map<std::string, int>{{"bgm", 1}}));
}

TEST(sqlite_prefs, completions_of_the_wrong_shape_are_left_out_with_one_line)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    // Three of the five rows are unusable: a blob as screen, 'noon' as time and 'neat' as
    // accuracy. SQLite stores them all the same, because text that is no number stays text in a
    // numeric column. The 2 in the last row becomes 2.0.
    run_sql(path,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "CREATE TABLE completions(screen TEXT NOT NULL, time INTEGER NOT NULL, accuracy REAL);"
            "CREATE TABLE glyphs_opened(screen TEXT PRIMARY KEY);"
            "INSERT INTO completions VALUES('English_1', 100, NULL), (x'00ff', 100, NULL), ('English_2', 'noon', NULL),"
            "  ('English_3', 100, 'neat'), ('English_4', 200, 2);"
            "PRAGMA user_version = 2;");
    app_log log;
    auto store = sqlite_prefs::open(path, log);
    ASSERT_TRUE(store->backed_by_file());
    EXPECT_EQ(lines_with(log, "3 completions"), 1u) << dump(log);
    EXPECT_EQ(store->record().completions(),
              (std::vector<bram::completion>{{"English_1", 100, std::nullopt}, {"English_4", 200, 2.0}}));
}

TEST(sqlite_prefs, a_busy_file_keeps_writes_in_memory_and_takes_them_when_free)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    app_log log;
    auto store = sqlite_prefs::open(path, log, quick_retry());
    store->set_int("bgm", 1);
    {
        lock_holder other(path);
        store->set_int("bgm", 2);
        store->set_int("current_page", 5);
        // Both attempts meet the lock and may not add a line of their own. Two keys are waiting,
        // bgm and current_page, hence an unsaved count of 2.
        store->retry();
        store->retry();
        EXPECT_EQ(store->get_int("bgm"), 2);
        EXPECT_EQ(store->unsaved_count(), 2u);
        EXPECT_EQ(lines_with(log, "could not save"), 1u) << "one line per episode:" << dump(log);
    }
    // The lock ended with the block above, and a single attempt has to save both values.
    store->retry();
    EXPECT_EQ(store->unsaved_count(), 0u) << dump(log);
    EXPECT_EQ(lines_with(log, "works again"), 1u) << dump(log);
    EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'bgm'"), 2);
    EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'current_page'"), 5);
}

TEST(sqlite_prefs, a_file_locked_at_launch_is_read_once_free_and_counts_add_up)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    run_sql(path,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "INSERT INTO prefs VALUES('val', 10), ('bgm', 1), ('UyirMei', 4);"
            "CREATE TABLE completions(screen TEXT NOT NULL, time INTEGER NOT NULL, accuracy REAL);"
            "CREATE TABLE glyphs_opened(screen TEXT PRIMARY KEY);"
            "INSERT INTO completions VALUES('Shape_1', 400, NULL); INSERT INTO glyphs_opened VALUES('Shape_1');"
            "PRAGMA user_version = 2;");
    // The lock comes before the store, which therefore starts without having read anything from
    // the file and has to wait for it.
    lock_holder other(path);
    app_log log;
    auto store = sqlite_prefs::open(path, log, quick_retry());
    EXPECT_TRUE(store->waiting_for_file()) << dump(log);
    EXPECT_EQ(lines_with(log, "locked"), 1u) << dump(log);
    // A launch counted while the file could not be read, and a choice made.
    store->set_int("val", store->get_int("val") + 1);
    store->set_int("bgm", 3);
    // A glyph finished meanwhile joins what the file's record holds.
    store->record().set_clock([] { return std::int64_t{500}; });
    store->record().add_completion("Shape_2");
    store->record().note_opened("Shape_2");
    store->retry();
    EXPECT_TRUE(store->waiting_for_file());
    // The other program counts a launch of its own before letting go.
    other.exec("UPDATE prefs SET value = 11 WHERE key = 'val'");
    other.release();

    store->retry();
    EXPECT_FALSE(store->waiting_for_file()) << dump(log);
    EXPECT_TRUE(store->backed_by_file());
    // The store counted from 0 to 1 while it waited, which is a change of 1. The file meanwhile
    // went from 10 to 11, so val becomes 12. bgm is no counter and takes the choice of 3; UyirMei
    // comes from the file untouched.
    EXPECT_EQ(store->all(), (std::map<std::string, int>{{"UyirMei", 4}, {"bgm", 3}, {"val", 12}}));
    EXPECT_EQ(store->unsaved_count(), 0u) << dump(log);
    // The file's own row comes first and the completion made during the wait follows it.
    const std::vector<bram::completion> record = {{"Shape_1", 400, std::nullopt}, {"Shape_2", 500, std::nullopt}};
    EXPECT_EQ(store->record().completions(), record);
    store.reset();
    app_log again;
    auto reopened = sqlite_prefs::open(path, again);
    EXPECT_EQ(reopened->all(), (std::map<std::string, int>{{"UyirMei", 4}, {"bgm", 3}, {"val", 12}}));
    EXPECT_EQ(reopened->record().completions(), record);
    EXPECT_TRUE(reopened->record().opened_before("Shape_1"));
    EXPECT_TRUE(reopened->record().opened_before("Shape_2"));
}

TEST(sqlite_prefs, at_exit_a_file_locked_since_launch_gets_a_moment_to_come_free)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    run_sql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs VALUES('val', 4);");
    // Both rounds use the same file: the first has to turn 4 into 5, and the second starts from
    // that 5 and must leave it.
    for (const bool lets_go : {true, false}) {
        SCOPED_TRACE(lets_go ? "the lock goes soon" : "the lock stays");
        const long long before = query_int(path, "SELECT value FROM prefs WHERE key = 'val'");
        // Held through a pointer so that the lock can end at a chosen moment: from the thread
        // below, or after the store is gone.
        auto other = std::make_unique<lock_holder>(path);
        app_log log;
        auto store = sqlite_prefs::open(path, log, quick_retry());
        ASSERT_TRUE(store->waiting_for_file());
        store->set_int("val", store->get_int("val") + 1);
        std::thread release;
        if (lets_go)
            release = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                other->release();
            });
        // The destructor is under test here. It must still be trying when the lock goes after 20
        // milliseconds, and must give up with one log line when the lock stays.
        store.reset();
        // The thread uses the lock holder, so it has to finish before that is destroyed.
        if (release.joinable())
            release.join();
        other.reset();
        EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'val'"), lets_go ? before + 1 : before);
        EXPECT_EQ(lines_with(log, "could not be saved"), lets_go ? 0u : 1u) << dump(log);
    }
}

TEST(sqlite_prefs, every_single_bit_flip_in_the_header_leaves_a_store_that_saves_at_the_next_launch)
{
    // Of the header's flips, some leave a file SQLite only reads (write
    // version above 2) or refuses (schema format above 4): such a file is
    // set aside like any damaged one. Every other flip is read or set aside
    // already; after none of them may saving stop.
    temp_dir made;
    const fs::path original = made.path() / "prefs.db";
    {
        app_log log;
        auto store = sqlite_prefs::open(original, log);
        store->set_int("val", 4);
        store->set_int("bgm", 1);
        store->record().add_completion("English_1");
    }
    const std::string good = read_bytes(original);
    ASSERT_GE(good.size(), 100u);
    struct flip {
        int byte;
        int bit;
    };
    std::vector<flip> flips;
    // 100 header bytes of 8 bits each give 800 files, each with a single bit changed and a folder
    // of its own.
    for (int byte = 0; byte < 100; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            flips.push_back({byte, bit});
    int refused_headers = 0;
    for (const flip& f : flips) {
        SCOPED_TRACE("byte " + std::to_string(f.byte) + " bit " + std::to_string(f.bit));
        temp_dir dir;
        const fs::path path = dir.path() / "prefs.db";
        std::string bytes = good;
        // Seen as unsigned, a byte with its top bit flipped is above 127. As a signed char it
        // would be negative, and the comparisons with 2 and 4 below would miss it.
        auto& changed = reinterpret_cast<unsigned char&>(bytes[static_cast<std::size_t>(f.byte)]);
        changed = static_cast<unsigned char>(changed ^ (1u << f.bit));
        // SQLite writes no file of a write version above 2 and reads no schema format above 4.
        const bool refused = (f.byte == 18 && changed > 2) || (f.byte == 47 && changed > 4);
        refused_headers += refused ? 1 : 0;
        write_bytes(path, bytes);
        {
            app_log log;
            auto store = sqlite_prefs::open(path, log);
            ASSERT_TRUE(store->backed_by_file()) << dump(log);
            store->set_int("current_page", 3);
            store->increment("val");
            EXPECT_EQ(store->unsaved_count(), 0u) << dump(log);
        }
        const auto aside = entries_starting(dir.path(), "prefs.db.bad-");
        if (refused) {
            ASSERT_EQ(aside.size(), 1u);
            // The moved file still carries the flipped bit: it is kept as it was found.
            EXPECT_EQ(read_bytes(aside[0]), bytes);
        }
        app_log log;
        auto reopened = sqlite_prefs::open(path, log);
        EXPECT_TRUE(log.lines().empty()) << dump(log);
        EXPECT_EQ(reopened->get_int("current_page"), 3);
        // A file that was kept held 4 and now holds 5. After a file was set aside, the fresh store
        // counted from 0, which gives 1.
        EXPECT_EQ(reopened->get_int("val"), aside.empty() ? 5 : 1);
    }
    // Seven flips in each of the two bytes. Byte 47 normally holds 4: flipping bit 2 gives 0, and
    // the other seven give more than 4, such as 5 or 12. Byte 18 holds 1 or 2, and either way a
    // single flip leaves it at 2 or below.
    EXPECT_EQ(refused_headers, 14);
}

TEST(sqlite_prefs, a_newer_layout_whose_record_refuses_a_completion_still_saves_the_preferences)
{
    const char* const prefs_table = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                                    "INSERT INTO prefs VALUES('bgm', 1), ('val', 6);";
    struct layout {
        const char* name;
        const char* record;
    };
    // Both tables have the columns the store reads, so the existing row loads normally. What fails
    // is adding a row, in the first for want of a hand and in the second for want of an accuracy.
    const layout layouts[] = {
        {"completions with a NOT NULL column of their own",
         "CREATE TABLE completions(screen TEXT NOT NULL, time INTEGER NOT NULL, accuracy REAL, hand TEXT NOT NULL);"
         "CREATE TABLE glyphs_opened(screen TEXT PRIMARY KEY);"
         "INSERT INTO completions VALUES('Tamil_1', 100, NULL, 'left');"},
        {"completions that must have an accuracy",
         "CREATE TABLE completions(screen TEXT NOT NULL, time INTEGER NOT NULL,"
         "  accuracy REAL CHECK(accuracy IS NOT NULL));"
         "CREATE TABLE glyphs_opened(screen TEXT PRIMARY KEY);"
         "INSERT INTO completions VALUES('Tamil_1', 100, 0.5);"},
    };
    for (const layout& l : layouts) {
        SCOPED_TRACE(l.name);
        temp_dir dir;
        const fs::path path = dir.path() / "prefs.db";
        run_sql(path, std::string(prefs_table) + l.record + "PRAGMA user_version = 7;");
        // Compared again at the end: a newer file may not gain or lose tables or columns, even
        // though its record refuses what this store writes.
        const std::string schema_before = std::to_string(query_int(path, "PRAGMA schema_version"));
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        ASSERT_TRUE(store->backed_by_file()) << dump(log);
        ASSERT_EQ(store->record().completions().size(), 1u);
        store->record().set_clock([] { return std::int64_t{200}; });
        store->record().note_opened("English_1");
        store->record().add_completion("English_1", std::nullopt);
        // A preference set right after a refused completion must still be saved. If the refused
        // row were tried again together with it, the failure would hold bgm back as well.
        store->set_int("bgm", 0);
        // By the second completion the record must have settled on memory, since both together may
        // cause just one line.
        store->record().add_completion("English_1", std::nullopt);
        store->set_int("current_page", 2);
        EXPECT_EQ(store->unsaved_count(), 0u) << dump(log);
        EXPECT_EQ(lines_with(log, "in memory"), 1u) << dump(log);
        EXPECT_EQ(lines_with(log, "could not save"), 0u) << dump(log);
        EXPECT_EQ(store->record().completion_count("English_1"), 2);
        EXPECT_TRUE(store->record().opened_before("English_1"));
        store.reset();
        EXPECT_TRUE(entries_starting(dir.path(), "prefs.db.").empty());
        EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'bgm'"), 0);
        EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'current_page'"), 2);
        EXPECT_EQ(query_int(path, "SELECT count(*) FROM completions WHERE screen = 'Tamil_1'"), 1);
        EXPECT_EQ(query_int(path, "PRAGMA user_version"), 7);
        EXPECT_EQ(std::to_string(query_int(path, "PRAGMA schema_version")), schema_before);
    }
}

TEST(sqlite_prefs, copies_started_together_count_every_launch)
{
    // Each copy opens the store, then counts its launch: none may count over another.
    struct start {
        const char* name;
        const char* stored; // SQL for the stored count; null: none yet
        int copies;
        int expected;
    };
    // In the last row the count is already INT_MAX, where one more would overflow, so it has to
    // stay. 1099511627776 does not fit an int and reads as 0, which gives 2 after two launches.
    const start starts[] = {
        {"no count yet, two copies", nullptr, 2, 2},
        {"a count of 5, two copies", "INSERT INTO prefs VALUES('val', 5);", 2, 7},
        {"a count of 5, five copies", "INSERT INTO prefs VALUES('val', 5);", 5, 10},
        {"a count that is no int reads as 0", "INSERT INTO prefs VALUES('val', 'many');", 3, 3},
        {"a count too big for an int reads as 0", "INSERT INTO prefs VALUES('val', 1099511627776);", 2, 2},
        {"the highest count stays", "INSERT INTO prefs VALUES('val', 2147483647);", 2, INT_MAX},
    };
    for (const start& s : starts) {
        SCOPED_TRACE(s.name);
        temp_dir dir;
        const fs::path path = dir.path() / "prefs.db";
        run_sql(path, std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);") + (s.stored ? s.stored : ""));
        // Sized once and declared before the stores, so the logs do not move while the stores are
        // open and are destroyed after them.
        std::vector<app_log> logs(static_cast<std::size_t>(s.copies));
        std::vector<std::unique_ptr<sqlite_prefs>> copies;
        for (app_log& log : logs)
            copies.push_back(sqlite_prefs::open(path, log, quick_retry()));
        // Counting starts only when all copies are open, so they have all seen the same stored
        // number. A copy that saved its own number plus one would wipe out the counts made before
        // it.
        std::vector<int> counted;
        for (auto& copy : copies)
            counted.push_back(copy->increment("val"));
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_TRUE(copies[i]->backed_by_file()) << dump(logs[i]);
            EXPECT_EQ(lines_with(logs[i], "save"), 0u) << dump(logs[i]);
            // A copy goes on showing the number it reached itself; counts added later by other
            // copies do not show up in it.
            EXPECT_EQ(copies[i]->get_int("val"), counted[i]);
        }
        // The copies count one after the other, so the last result is the total: from a stored 5,
        // two copies get 6 and 7.
        EXPECT_EQ(counted.back(), s.expected);
        // All stores are closed before the file is read, so a late write by one of them would show
        // in the total.
        copies.clear();
        EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'val'"), s.expected);
    }
}

TEST(sqlite_prefs, a_count_made_while_the_file_is_locked_adds_up_once_it_is_free)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    run_sql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL); INSERT INTO prefs VALUES('val', 3);");
    app_log log;
    auto first = sqlite_prefs::open(path, log, quick_retry());
    {
        lock_holder other(path);
        app_log locked_log;
        auto second = sqlite_prefs::open(path, locked_log, quick_retry());
        EXPECT_TRUE(second->waiting_for_file());
        // The second copy has read nothing and counts from 0 to 1. The first read 3 before the
        // lock was taken and therefore shows 4.
        EXPECT_EQ(second->increment("val"), 1);
        EXPECT_EQ(first->increment("val"), 4) << "the first copy's count waits in memory";
        other.release();
        // The second copy goes first and turns the stored 3 into 4. The first then adds its own
        // count to what the file now holds and ends at 5, not at the 4 it showed before.
        second->retry();
        first->retry();
        EXPECT_FALSE(second->waiting_for_file()) << dump(locked_log);
        EXPECT_EQ(second->get_int("val"), 4) << dump(locked_log);
    }
    EXPECT_EQ(first->unsaved_count(), 0u) << dump(log);
    EXPECT_EQ(first->get_int("val"), 5);
    first.reset();
    EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'val'"), 5);
}

TEST(sqlite_prefs, the_longest_path_sqlite_opens_is_used_and_a_longer_one_is_refused)
{
    temp_dir dir;
    // A path of exactly `length` bytes below the test's folder.
    auto path_of = [&](std::size_t length) {
        fs::path p = dir.path();
        // The 9 stands for "/prefs.db" and the 1 for a separator. Folders of 200 letters are added
        // until at most 200 bytes are left for the last one, which keeps each name within the
        // usual limit of 255 bytes.
        while (p.string().size() + 1 + 200 + 9 < length)
            p /= std::string(200, 'd');
        // For 600 bytes below a folder of 40, two long folders bring the path to 442, and the last
        // name gets 600 - 442 - 1 - 9 = 148 letters.
        const std::size_t last = length - p.string().size() - 1 - 9;
        return p / std::string(last, 'f') / "prefs.db";
    };
    // The first three lengths lie just below, at and just above the limit, so an error of one byte
    // in either direction shows.
    for (const std::size_t length : {bram::max_prefs_path_bytes - 1, bram::max_prefs_path_bytes,
                                     bram::max_prefs_path_bytes + 1, std::size_t{600}, std::size_t{4000}}) {
        SCOPED_TRACE(std::to_string(length) + " bytes");
        const fs::path path = path_of(length);
        ASSERT_EQ(path.string().size(), length);
        const bool fits = length <= bram::max_prefs_path_bytes;
        const bram::result<void> usable = bram::check_prefs_location(path);
        EXPECT_EQ(usable.ok(), fits) << usable.message();
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        EXPECT_EQ(store->backed_by_file(), fits) << dump(log);
        EXPECT_EQ(store->memory_only(), !fits);
        store->set_int("bgm", 1);
        // This is 0 for both kinds of store: one has saved the value, and the other has no file
        // the value could be waiting for.
        EXPECT_EQ(store->unsaved_count(), 0u);
        store.reset();
        EXPECT_EQ(fs::exists(path), fits);
        if (fits) {
            EXPECT_EQ(query_int(path, "SELECT value FROM prefs WHERE key = 'bgm'"), 1);
        } else {
            EXPECT_NE(usable.message().find(std::to_string(length) + " bytes"), std::string::npos) << usable.message();
        }
    }
}

TEST(sqlite_prefs, a_store_kept_in_memory_says_why_and_one_with_its_file_says_nothing)
{
    struct place {
        const char* name;
        std::function<fs::path(const fs::path&)> make; // gives the path to open in the folder
        const char* says;                               // empty: the file is used
    };
    const place places[] = {
        {"a new file", [](const fs::path& d) { return d / "new" / "prefs.db"; }, ""},
        {"a file locked at launch, waiting",
         [](const fs::path& d) {
             run_sql(d / "prefs.db", "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);");
             return d / "prefs.db";
         },
         ""},
        {"a folder at the path",
         [](const fs::path& d) {
             fs::create_directory(d / "prefs.db");
             return d / "prefs.db";
         },
         "it is a folder"},
        {"a file where the folder should be",
         [](const fs::path& d) {
             write_bytes(d / "plain", "a file");
             return d / "plain" / "prefs.db";
         },
         "is not a folder"},
        {"a folder that cannot be made", [](const fs::path&) { return fs::path("/proc/bram-no-such/prefs.db"); },
         "the folder \"/proc/bram-no-such\" cannot be created"},
    };
    for (const place& p : places) {
        SCOPED_TRACE(p.name);
        temp_dir dir;
        const fs::path path = p.make(dir.path());
        std::optional<lock_holder> other;
        // The lock depends on the word "locked" in the case's name, so renaming a case can change
        // what it tests.
        if (std::string(p.name).find("locked") != std::string::npos)
            other.emplace(path);
        app_log log;
        auto store = sqlite_prefs::open(path, log, quick_retry());
        const std::string reason = store->memory_only_reason();
        // A store waiting for a locked file does not count as kept in memory, because it may still
        // save there.
        EXPECT_EQ(store->memory_only(), *p.says != '\0') << reason;
        // An empty text is found in any string, so this line proves nothing where the file is
        // used; the check below demands an empty reason there.
        EXPECT_NE(reason.find(p.says), std::string::npos) << reason;
        if (*p.says == '\0') {
            EXPECT_EQ(reason, "");
        }
    }
    bram::memory_prefs in_memory;
    EXPECT_TRUE(in_memory.memory_only());
}

// Every completion of an older record is kept and counts as a trace; the
// level column is added once, and completions made after it keep their level.
TEST(sqlite_prefs, older_records_keep_every_row_as_traces_and_new_rows_keep_their_level)
{
    const char* const record = "CREATE TABLE completions(screen TEXT NOT NULL, time INTEGER NOT NULL, accuracy REAL);"
                               "CREATE TABLE glyphs_opened(screen TEXT PRIMARY KEY);"
                               "INSERT INTO completions VALUES('English_1', 100, 0.5), ('Tamil_1', 200, NULL),"
                               "  ('English_1', 300, 1.25);"
                               "INSERT INTO glyphs_opened VALUES('English_1'), ('Tamil_1');"
                               "INSERT INTO prefs(key, value) VALUES('bgm', 1), ('level:English_1', 2);";
    const std::pair<const char*, std::string> layouts[] = {
        {"version 2", std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);") + record
                          + "PRAGMA user_version = 2;"},
        {"version 2 with a prefs table of another shape",
         std::string("CREATE TABLE prefs(key VARCHAR(64) PRIMARY KEY, value INT);") + record
             + "PRAGMA user_version = 2;"},
    };
    using bram::writing_level;
    const std::vector<bram::completion> kept = {{"English_1", 100, 0.5, writing_level::trace},
        {"Tamil_1", 200, std::nullopt, writing_level::trace}, {"English_1", 300, 1.25, writing_level::trace}};
    for (const auto& [name, schema] : layouts) {
        SCOPED_TRACE(name);
        temp_dir dir;
        const fs::path path = dir.path() / "prefs.db";
        run_sql(path, schema);
        {
            app_log log;
            auto store = sqlite_prefs::open(path, log);
            ASSERT_TRUE(store->backed_by_file()) << dump(log);
            EXPECT_TRUE(log.lines().empty()) << dump(log);
            EXPECT_EQ(store->record().completions(), kept);
            EXPECT_EQ(store->get_int("level:English_1"), 2);
            store->record().set_clock([] { return std::int64_t{400}; });
            store->record().add_completion("English_1", std::nullopt, writing_level::write);
            EXPECT_EQ(store->unsaved_count(), 0u) << dump(log);
        }
        EXPECT_TRUE(entries_starting(dir.path(), "prefs.db.").empty());
        // The version is written out here, so this line has to change together with
        // sqlite_prefs::schema_version.
        EXPECT_EQ(query_int(path, "PRAGMA user_version"), 3);
        // The three old rows keep NULL as their level, which is read as a trace. Only the row made
        // at time 400 has a number, and write is stored as 2.
        EXPECT_EQ(query_int(path, "SELECT count(*) FROM completions WHERE level IS NULL"), 3);
        EXPECT_EQ(query_int(path, "SELECT level FROM completions WHERE time = 400"), 2);
        const int schema_after_migration = query_int(path, "PRAGMA schema_version");
        app_log log;
        auto again = sqlite_prefs::open(path, log);
        EXPECT_TRUE(log.lines().empty()) << dump(log);
        EXPECT_EQ(query_int(path, "PRAGMA schema_version"), schema_after_migration);
        auto all = kept;
        all.push_back({"English_1", 400, std::nullopt, writing_level::write});
        EXPECT_EQ(again->record().completions(), all);
        // Two traces from the old file and one new write make 3, of which 2 are traces. A screen
        // without completions has no highest level at all, rather than the lowest one.
        EXPECT_EQ(again->record().completion_count("English_1"), 3);
        EXPECT_EQ(again->record().completion_count("English_1", writing_level::trace), 2);
        EXPECT_EQ(again->record().highest_level("English_1"), writing_level::write);
        EXPECT_EQ(again->record().highest_level("Tamil_1"), writing_level::trace);
        EXPECT_EQ(again->record().highest_level("Tamil_2"), std::nullopt);
        EXPECT_TRUE(again->record().opened_before("Tamil_1"));
    }
}

TEST(sqlite_prefs, a_level_that_names_none_counts_as_a_trace_with_one_line)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    // 1 and 2 stand for the levels starts and write. 7, -1 and the text 'high' stand for none,
    // which makes three rows for the log line to count.
    run_sql(path,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "CREATE TABLE completions(screen TEXT NOT NULL, time INTEGER NOT NULL, accuracy REAL, level INTEGER);"
            "CREATE TABLE glyphs_opened(screen TEXT PRIMARY KEY);"
            "INSERT INTO completions VALUES('English_1', 100, NULL, 1), ('English_2', 200, NULL, 7),"
            "  ('English_3', 300, NULL, 'high'), ('English_4', 400, NULL, -1), ('English_5', 500, NULL, 2);"
            "PRAGMA user_version = 3;");
    app_log log;
    auto store = sqlite_prefs::open(path, log);
    ASSERT_TRUE(store->backed_by_file());
    EXPECT_EQ(lines_with(log, "3 completions"), 1u) << dump(log);
    EXPECT_EQ(lines_with(log, "name no level"), 1u) << dump(log);
    using bram::writing_level;
    // These rows stay in the record as traces, unlike rows whose screen, time or accuracy is
    // unusable, which are left out.
    EXPECT_EQ(store->record().completions(),
              (std::vector<bram::completion>{{"English_1", 100, std::nullopt, writing_level::starts},
                  {"English_2", 200, std::nullopt, writing_level::trace},
                  {"English_3", 300, std::nullopt, writing_level::trace},
                  {"English_4", 400, std::nullopt, writing_level::trace},
                  {"English_5", 500, std::nullopt, writing_level::write}}));
    store.reset();
    // Nothing stored is changed by reading it.
    EXPECT_EQ(query_int(path, "SELECT level FROM completions WHERE screen = 'English_2'"), 7);
}

TEST(sqlite_prefs, a_newer_version_with_levels_is_read_with_them_and_added_to)
{
    temp_dir dir;
    const fs::path path = dir.path() / "prefs.db";
    // The hand column may be NULL, so a completion added without it is accepted. With NOT NULL on
    // that column the record would be kept in memory instead.
    run_sql(path,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "CREATE TABLE completions(screen TEXT NOT NULL, time INTEGER NOT NULL, accuracy REAL, level INTEGER,"
            "  hand TEXT);"
            "CREATE TABLE glyphs_opened(screen TEXT PRIMARY KEY);"
            "INSERT INTO completions VALUES('Number_4', 100, NULL, 1, 'left');"
            "PRAGMA user_version = 9;");
    {
        app_log log;
        auto store = sqlite_prefs::open(path, log);
        ASSERT_TRUE(store->backed_by_file());
        EXPECT_EQ(store->record().highest_level("Number_4"), bram::writing_level::starts);
        store->record().add_completion("Number_4", std::nullopt, bram::writing_level::write);
        EXPECT_EQ(store->unsaved_count(), 0u) << dump(log);
    }
    EXPECT_EQ(query_int(path, "PRAGMA user_version"), 9);
    // 1 from the stored row and 2 for the new write: the completion reached the newer file
    // together with its level.
    EXPECT_EQ(query_int(path, "SELECT sum(level) FROM completions WHERE screen = 'Number_4'"), 3);
}
