// The preference store: a write when the file is free, and a write while
// another program holds the file locked, which must cost about as little
// (the value waits in memory) instead of waiting for the lock.
#include "engine/log.h"
#include "system/prefs/sqlite_prefs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void set_int(benchmark::State& state)
{
    const bool locked = state.range(0) != 0;
    const fs::path dir = fs::temp_directory_path() / ("bram-prefs-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    bram::app_log log;
    auto store = bram::sqlite_prefs::open(dir / "prefs.db", log);
    store->set_int("bgm", 0);
    sqlite3* other = nullptr;
    if (locked) {
        sqlite3_open((dir / "prefs.db").c_str(), &other);
        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    int value = 0;
    for (auto _ : state)
        store->set_int("bgm", ++value % 2);
    if (locked && store->unsaved_count() == 0)
        state.SkipWithError("the lock did not hold the write back");
    sqlite3_close(other);
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(set_int)->ArgName("locked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}
