/*
 * Makes one run's own folder under the system's temporary folder and removes it again when the
 * object goes. The constructor first sweeps out folders whose names carry the id of a process that
 * no longer exists, then creates its own with its process id in the name, so a later sweep can
 * judge it the same way. Failures while creating leave the path empty.
 */
#include "system/prefs/temp_prefs_dir.h"

#include "engine/log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace bram {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view temp_prefix = "brambleton-run-";

// Removes the folders that headless runs of this user left behind when they
// were killed: their names carry the process id, and that process is gone.
void sweep_temp_dirs(const fs::path& temp, app_log& log)
{
    std::error_code ec;
    for (auto it = fs::directory_iterator(temp, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(temp_prefix, 0) != 0)
            continue;
        const std::string rest = name.substr(temp_prefix.size());
        const std::size_t dash = rest.find('-');
        // For "brambleton-run-4312-Ab3dE9" rest is "4312-Ab3dE9": the dash and the first non-digit
        // are both at 4, so the name passes.
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        struct stat st{};
        // lstat does not follow links, so a symbolic link with a matching name is skipped.
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // Signal 0 only asks whether the process exists. Only ESRCH proves it gone; EPERM means it
        // runs under another user.
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code removed;
        fs::remove_all(it->path(), removed);
        if (!removed)
            log.write("removed \"" + it->path().string() + "\", left by an earlier headless run");
    }
}

fs::path make_temp_dir(app_log& log)
{
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec)
        return {};
    sweep_temp_dirs(temp, log);
    std::string pattern = (temp / (std::string(temp_prefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

}

temp_prefs_dir::temp_prefs_dir(app_log& log) : m_path(make_temp_dir(log)) {}

temp_prefs_dir::~temp_prefs_dir()
{
    if (m_path.empty())
        return;
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

}
