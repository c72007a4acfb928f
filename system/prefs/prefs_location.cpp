/*
 * The path is chosen from the environment, with the account database and then the temporary folder
 * as fallbacks. The two checks look at a path without creating or changing anything, and report a
 * refusal as text. check_prefs_location accepts a missing file, while check_writable needs one
 * that exists.
 */
#include "system/prefs/prefs_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace bram {

namespace fs = std::filesystem;

namespace {

std::string account_home()
{
    // sysconf gives -1 when there is no fixed limit; 16384 bytes are used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry still returns 0, with found left null. pw_dir points into buffer, so
    // it is copied into the returned string before buffer goes.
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
    // A relative HOME would put the file under whatever folder the app started in.
    fs::path home;
    if (const char* env = std::getenv("HOME"); env && fs::path(env).is_absolute())
        home = env;
    else
        home = account_home();
    // An empty answer from account_home() is not absolute either and ends here.
    if (!home.is_absolute()) {
        std::error_code ec;
        return fs::temp_directory_path(ec) / tail;
    }
    return home / ".local" / "share" / tail;
}

result<void> check_prefs_location(const fs::path& path)
{
    std::error_code ec;
    // SQLite opens a file by its absolute name, and refuses one this long.
    const fs::path absolute = fs::absolute(path, ec);
    // 504 bytes pass and 505 fail. If no absolute name can be made, the path as given is measured.
    if (const std::size_t length = (ec ? path : absolute).string().size(); length > max_prefs_path_bytes)
        return fail("its full name is " + std::to_string(length) + " bytes long; SQLite opens at most "
                    + std::to_string(max_prefs_path_bytes));
    const fs::file_status status = fs::status(path, ec);
    // status follows links, so a link to a regular file passes and a dangling one counts as
    // missing.
    if (fs::exists(status)) {
        if (fs::is_directory(status))
            return fail("it is a folder");
        if (!fs::is_regular_file(status))
            return fail("it is not a regular file");
        return {};
    }
    // The nearest existing folder above must be a folder, or nothing can be created.
    for (fs::path above = path.parent_path(); !above.empty(); above = above.parent_path()) {
        const fs::file_status s = fs::status(above, ec);
        if (fs::exists(s)) {
            if (fs::is_directory(s))
                return {};
            return fail("\"" + above.string() + "\" is not a folder");
        }
        // The root is its own parent, so without this the loop would not end; a relative path ends
        // at the empty one.
        if (above == above.parent_path())
            break;
    }
    return {};
}

result<void> check_writable(const fs::path& file)
{
    fs::path folder = file.parent_path();
    // A bare file name has no parent part; its folder is the current one.
    if (folder.empty())
        folder = ".";
    // errno is read straight after the failed call, before anything can overwrite it.
    for (const fs::path& p : {file, folder})
        if (::access(p.c_str(), W_OK) != 0)
            return fail(std::error_code(errno, std::generic_category()).message());
    return {};
}

}
