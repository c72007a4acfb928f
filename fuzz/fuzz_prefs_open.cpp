// Any bytes as the preference file: the store opens, works, and keeps the bad file.
#include "engine/log.h"
#include "system/prefs/sqlite_prefs.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    // The process id keeps fuzzers running side by side out of each other's folder.
    static const fs::path dir = fs::temp_directory_path() / ("bram-fuzz-prefs-" + std::to_string(::getpid()));
    // Clearing the folder keeps what an earlier input left from reaching this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before the store opens the file.
        std::ofstream(dir / "prefs.db", std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bram::app_log log;
    auto store = bram::sqlite_prefs::open(dir / "prefs.db", log);
    store->set_int("bgm", 1);
    if (store->get_int("bgm") != 1)
        __builtin_trap();
    (void)store->get_int("val");
    return 0;
}
