// Any bytes as SQL that another program ran on the preference file before
// the app starts: tables of any layout, rows, indexes, triggers, views and
// a version. The store must open without hanging, never run what the file
// holds, and keep a value it reports as saved.
#include "engine/log.h"
#include "system/prefs/sqlite_prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The setup may shape the file, never reach past it: no other files, no
// settings of the library.
int authorize(void*, int action, const char* a, const char*, const char*, const char*)
{
    if (action == SQLITE_ATTACH || action == SQLITE_DETACH)
        return SQLITE_DENY;
    if (action == SQLITE_PRAGMA) {
        for (const char* allowed : {"user_version", "journal_mode", "page_size", "auto_vacuum", "encoding", "application_id"})
            if (a && sqlite3_stricmp(a, allowed) == 0)
                return SQLITE_OK;
        return SQLITE_DENY;
    }
    if (action == SQLITE_FUNCTION && a && sqlite3_stricmp(a, "load_extension") == 0)
        return SQLITE_DENY;
    return SQLITE_OK;
}

// Stops a setup statement that runs too long.
int enough(void* steps)
{
    return ++*static_cast<long*>(steps) > 2000;
}

bool mentions(const std::string& sql, const char* word)
{
    std::string lower(sql.size(), ' ');
    for (std::size_t i = 0; i < sql.size(); ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(sql[i])));
    return lower.find(word) != std::string::npos;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path dir = fs::temp_directory_path() / ("bram-fuzz-sql-" + std::to_string(::getpid()));
    const std::string sql(reinterpret_cast<const char*>(data), size);
    // VACUUM INTO writes a file of the input's choosing.
    if (mentions(sql, "vacuum"))
        return 0;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "prefs.db";
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 100000);
        sqlite3_set_authorizer(db, authorize, nullptr);
        long steps = 0;
        sqlite3_progress_handler(db, 100, enough, &steps);
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    bool saved = false;
    int counted = 0;
    {
        bram::app_log log;
        bram::prefs_settings settings;
        settings.counters = {"val"};
        auto store = bram::sqlite_prefs::open(path, log, settings);
        // The launch count as the app makes it: in the file, what it gives is what the store holds.
        counted = store->increment("val");
        if (store->get_int("val") != counted)
            __builtin_trap();
        store->set_int("bgm", 1);
        if (store->get_int("bgm") != 1)
            __builtin_trap();
        saved = store->backed_by_file() && store->unsaved_count() == 0;
    }
    if (saved) {
        bram::app_log log;
        auto again = bram::sqlite_prefs::open(path, log);
        if (again->get_int("bgm") != 1 || again->get_int("val") != counted)
            __builtin_trap();
    }
    return 0;
}
