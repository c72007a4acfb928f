// Power cuts under the preference store. A wrapper around SQLite's own file
// layer keeps, for every file, what the disk would hold after a power cut:
// its content as of its last sync, and whether a creation or deletion has
// reached the folder. At a random write, sync or delete the power goes: that
// operation and every later one fails, the store is dropped, and the files
// are put back to what survives. The store must then open, hold every value
// it reported as saved (or the one in flight), and never count "val" back;
// a completion of a glyph reported as saved is never lost either.
#include "engine/log.h"
#include "system/prefs/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using bram::app_log;
using bram::sqlite_prefs;

// What the disk holds for the files the wrapper has seen.
struct disk {
    sqlite3_vfs* real = nullptr;
    // Content as of the last sync; nullopt: the file does not survive a cut.
    std::map<std::string, std::optional<std::string>> durable;
    std::set<std::string> names; // stable storage for the names open files point to
    bool power = true;
    long operations = 0;
    long cut_at = -1; // the operation at which the power goes; -1: never
};
disk g_disk;

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts a write-side operation; false when the power is off or goes now.
bool powered()
{
    if (!g_disk.power)
        return false;
    if (g_disk.cut_at >= 0 && g_disk.operations++ >= g_disk.cut_at) {
        g_disk.power = false;
        return false;
    }
    return true;
}

struct cut_file {
    sqlite3_file base;
    sqlite3_file* real;
    const std::string* name; // null for SQLite's nameless temporary files
};

sqlite3_file* real_of(sqlite3_file* f)
{
    return reinterpret_cast<cut_file*>(f)->real;
}

int f_close(sqlite3_file* f)
{
    sqlite3_file* real = real_of(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int f_read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off)
{
    return real_of(f)->pMethods->xRead(real_of(f), buf, n, off);
}
int f_write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off)
{
    if (!powered())
        return SQLITE_IOERR_WRITE;
    return real_of(f)->pMethods->xWrite(real_of(f), buf, n, off);
}
int f_truncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (!powered())
        return SQLITE_IOERR_TRUNCATE;
    return real_of(f)->pMethods->xTruncate(real_of(f), size);
}
// A sync makes the file's current content what survives. The real sync is
// left out: the wrapper decides what survives, and the test stays fast.
int f_sync(sqlite3_file* f, int)
{
    if (!powered())
        return SQLITE_IOERR_FSYNC;
    if (const std::string* name = reinterpret_cast<cut_file*>(f)->name)
        g_disk.durable[*name] = read_file(*name);
    return SQLITE_OK;
}
int f_size(sqlite3_file* f, sqlite3_int64* size)
{
    return real_of(f)->pMethods->xFileSize(real_of(f), size);
}
int f_lock(sqlite3_file* f, int level)
{
    return real_of(f)->pMethods->xLock(real_of(f), level);
}
int f_unlock(sqlite3_file* f, int level)
{
    return real_of(f)->pMethods->xUnlock(real_of(f), level);
}
int f_reserved(sqlite3_file* f, int* out)
{
    return real_of(f)->pMethods->xCheckReservedLock(real_of(f), out);
}
int f_control(sqlite3_file* f, int op, void* arg)
{
    return real_of(f)->pMethods->xFileControl(real_of(f), op, arg);
}
int f_sector(sqlite3_file* f)
{
    return real_of(f)->pMethods->xSectorSize(real_of(f));
}
int f_device(sqlite3_file* f)
{
    return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f));
}

const sqlite3_io_methods cut_methods = {
    1, f_close, f_read, f_write, f_truncate, f_sync, f_size, f_lock, f_unlock, f_reserved, f_control, f_sector, f_device,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int v_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags)
{
    auto* file = reinterpret_cast<cut_file*>(f);
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(cut_file));
    file->name = nullptr;
    std::optional<std::string> before;
    if (name) {
        std::error_code ec;
        const std::string key = name;
        if (!g_disk.durable.count(key))
            g_disk.durable[key] = fs::exists(key, ec) ? std::optional<std::string>(read_file(key)) : std::nullopt;
        file->name = &*g_disk.names.insert(key).first;
    }
    const int rc = g_disk.real->xOpen(g_disk.real, name, file->real, flags, out_flags);
    if (rc == SQLITE_OK)
        file->base.pMethods = &cut_methods;
    return rc;
}
// A deletion survives a cut only when the folder is synced after it.
int v_delete(sqlite3_vfs*, const char* name, int sync_dir)
{
    if (!powered())
        return SQLITE_IOERR_DELETE;
    const int rc = g_disk.real->xDelete(g_disk.real, name, 0);
    if (rc == SQLITE_OK && sync_dir)
        g_disk.durable[name] = std::nullopt;
    return rc;
}
int v_access(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_disk.real->xAccess(g_disk.real, name, flags, out);
}
int v_full(sqlite3_vfs*, const char* name, int n, char* out)
{
    return g_disk.real->xFullPathname(g_disk.real, name, n, out);
}
void* v_dlopen(sqlite3_vfs*, const char* name)
{
    return g_disk.real->xDlOpen(g_disk.real, name);
}
void v_dlerror(sqlite3_vfs*, int n, char* out)
{
    g_disk.real->xDlError(g_disk.real, n, out);
}
void (*v_dlsym(sqlite3_vfs*, void* h, const char* sym))(void)
{
    return g_disk.real->xDlSym(g_disk.real, h, sym);
}
void v_dlclose(sqlite3_vfs*, void* h)
{
    g_disk.real->xDlClose(g_disk.real, h);
}
int v_random(sqlite3_vfs*, int n, char* out)
{
    return g_disk.real->xRandomness(g_disk.real, n, out);
}
int v_sleep(sqlite3_vfs*, int us)
{
    return g_disk.real->xSleep(g_disk.real, us);
}
int v_time(sqlite3_vfs*, double* out)
{
    return g_disk.real->xCurrentTime(g_disk.real, out);
}
int v_error(sqlite3_vfs*, int n, char* out)
{
    return g_disk.real->xGetLastError(g_disk.real, n, out);
}
int v_time64(sqlite3_vfs*, sqlite3_int64* out)
{
    return g_disk.real->xCurrentTimeInt64(g_disk.real, out);
}

// Puts every file back to what survives the cut and turns the power on.
void reboot()
{
    for (const auto& [name, content] : g_disk.durable) {
        std::error_code ec;
        if (!content)
            fs::remove(name, ec);
        else
            std::ofstream(name, std::ios::binary | std::ios::trunc) << *content;
    }
    g_disk.power = true;
    g_disk.cut_at = -1;
    g_disk.operations = 0;
}

// Makes the wrapper SQLite's default file layer while it lives.
class cut_vfs {
public:
    cut_vfs()
    {
        g_disk = disk{};
        g_disk.real = sqlite3_vfs_find(nullptr);
        m_vfs = sqlite3_vfs{2, static_cast<int>(sizeof(cut_file)) + g_disk.real->szOsFile, g_disk.real->mxPathname,
                            nullptr, "power-cut", nullptr, v_open, v_delete, v_access, v_full, v_dlopen, v_dlerror,
                            v_dlsym, v_dlclose, v_random, v_sleep, v_time, v_error, v_time64, nullptr, nullptr,
                            nullptr};
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~cut_vfs()
    {
        sqlite3_vfs_register(g_disk.real, 1);
        sqlite3_vfs_unregister(&m_vfs);
    }
    cut_vfs(const cut_vfs&) = delete;
    cut_vfs& operator=(const cut_vfs&) = delete;

private:
    sqlite3_vfs m_vfs{};
};

TEST(power_cut, the_store_keeps_every_saved_value_and_never_counts_back)
{
    const int cuts = 1200;
    const fs::path dir = fs::temp_directory_path() / ("bram-power-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "prefs.db";
    cut_vfs vfs;
    bram::prefs_settings settings;
    settings.counters = {"val"};

    std::mt19937 rng(20261224);
    const char* const keys[] = {"bgm", "current_page", "UyirMei"};
    std::map<std::string, int> saved;   // reported as saved before the cut
    std::map<std::string, int> pending; // set but not reported as saved
    // Completions of a glyph reported as saved, and whether one more was in flight.
    std::size_t saved_completions = 0;
    bool completion_in_flight = false;
    long total_operations = 0;
    int cuts_in_a_write = 0;
    for (int round = 0; round < cuts; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // After the cut: the store opens from what survived, with no file set aside.
        {
            app_log log;
            auto check = sqlite_prefs::open(path, log, settings);
            ASSERT_TRUE(check->backed_by_file()) << (log.lines().empty() ? "" : log.lines().front());
            ASSERT_TRUE(log.lines().empty()) << log.lines().front();
            std::set<std::string> all_keys;
            for (const auto& [k, v] : saved)
                all_keys.insert(k);
            for (const auto& [k, v] : pending)
                all_keys.insert(k);
            for (const std::string& k : all_keys) {
                const int now = check->get_int(k);
                const int was = saved.count(k) ? saved[k] : 0;
                const bool in_flight = pending.count(k) && pending[k] == now;
                ASSERT_TRUE(now == was || in_flight) << k << " is " << now << ", saved " << was;
            }
            ASSERT_GE(check->get_int("val"), saved.count("val") ? saved["val"] : 0);
            const std::size_t completions = check->record().completions().size();
            ASSERT_TRUE(completions == saved_completions || (completion_in_flight && completions == saved_completions + 1))
                << completions << " completions, " << saved_completions << " saved";
            saved = check->all();
            pending.clear();
            saved_completions = completions;
            completion_in_flight = false;
        }

        // One launch and a few choices, with the power going at a random operation.
        g_disk.operations = 0;
        g_disk.cut_at = std::uniform_int_distribution<long>(0, 40)(rng);
        {
            app_log log;
            auto store = sqlite_prefs::open(path, log, settings);
            auto set = [&](const std::string& key, int value) {
                pending[key] = value;
                store->set_int(key, value);
                if (store->backed_by_file() && store->unsaved_count() == 0) {
                    for (const auto& [k, v] : pending)
                        saved[k] = v;
                    pending.clear();
                }
            };
            set("val", store->get_int("val") + 1);
            const int choices = std::uniform_int_distribution<int>(1, 5)(rng);
            for (int c = 0; c < choices; ++c)
                set(keys[rng() % 3], std::uniform_int_distribution<int>(0, 300)(rng));
            // A glyph finished in about half the runs.
            if (rng() % 2 == 0) {
                completion_in_flight = true;
                store->record().add_completion("Number_1");
                if (store->backed_by_file() && store->unsaved_count() == 0) {
                    ++saved_completions;
                    completion_in_flight = false;
                }
            }
            if (!g_disk.power)
                ++cuts_in_a_write;
            // Power goes at the latest when the run is over.
            g_disk.power = false;
        }
        total_operations += g_disk.operations;
        reboot();
    }
    std::printf("%d power cuts, %d of them during the store's work, %ld operations\n", cuts, cuts_in_a_write,
                total_operations);
    EXPECT_GT(cuts_in_a_write, cuts / 2) << "most cuts must land inside the store's writes";
    fs::remove_all(dir);
}

}
