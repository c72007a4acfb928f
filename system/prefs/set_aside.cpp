/*
 * A bad file is moved by renaming it within its own folder, under a name stamped with the time.
 * set_aside asks aside_name for a free name, moves the main file first, and touches the journal
 * files only once that worked.
 */
#include "system/prefs/set_aside.h"

#include <ctime>
#include <string>
#include <system_error>

namespace bram {

namespace fs = std::filesystem;

fs::path aside_name(const fs::path& path)
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path.filename().string() + ".bad-" + stamp;
    fs::path candidate = path.parent_path() / base;
    // A taken name is followed by the same one with -2, then -3. symlink_status does not follow
    // links, so a dangling link also counts as taken.
    for (int n = 2; n < 100000; ++n) {
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            break;
        candidate = path.parent_path() / (base + "-" + std::to_string(n));
    }
    return candidate;
}

result<fs::path> set_aside(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(path, ec)))
        return fail("is not a regular file, so it is left alone");
    const fs::path target = aside_name(path);
    fs::rename(path, target, ec);
    if (ec)
        return fail("cannot be moved aside (" + ec.message() + ")");
    // The suffix goes after the whole new name, since SQLite finds these files by the database's
    // name plus suffix.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path side = path;
        side += suffix;
        if (fs::is_regular_file(fs::symlink_status(side, ec))) {
            fs::path side_target = target;
            side_target += suffix;
            fs::rename(side, side_target, ec);
        }
    }
    return target;
}

}
