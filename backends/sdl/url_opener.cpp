/*
 * Starts a program on an address without waiting for it, then learns how it ended by polling.
 * start records the process id with the address in m_running, and collect removes the entry once
 * the process has ended. Until collect runs, an ended child stays behind as a zombie.
 */
#include "backends/sdl/url_opener.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace bram::sdl {

url_opener::url_opener(std::vector<std::string> command) : m_command(std::move(command)) {}

bool url_opener::start(const std::string& address, std::string& why)
{
    if (m_command.empty()) {
        why = "no opener program";
        return false;
    }
    std::vector<std::string> args = m_command;
    args.push_back(address);
    // These pointers lead into the strings of args, so args must be complete before they are taken
    // and stay unchanged until the spawn. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp reports a program that is missing or cannot run as its result.
    const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        why = "cannot start " + m_command[0] + ": " + std::strerror(error);
        return false;
    }
    m_running.push_back({pid, address});
    return true;
}

void url_opener::collect(const failed_fn& failed)
{
    for (std::size_t i = 0; i < m_running.size();) {
        int status = 0;
        const pid_t done = ::waitpid(m_running[i].pid, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        std::string why;
        if (done < 0)
            why = std::string("lost track of ") + m_command[0] + ": " + std::strerror(errno);
        else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            why = m_command[0] + " ended with status " + std::to_string(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            why = m_command[0] + " was ended by signal " + std::to_string(WTERMSIG(status));
        if (!why.empty() && failed)
            failed(m_running[i].address, why);
        // Erasing moves the next entry into place i, so i stays put here.
        m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}
