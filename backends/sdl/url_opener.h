#pragma once
// The desktop's way of opening an address: its opener program (xdg-open)
// started on the address, not waited for, so a frame never stalls on a
// browser starting. How each hand-over ended is collected later, between
// frames: an opener that could not start, or that ended with a failure,
// is reported then.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bram::sdl {

class url_opener {
public:
    // The program and its first arguments; the address is added last.
    explicit url_opener(std::vector<std::string> command = {"xdg-open"});
    url_opener(const url_opener&) = delete;
    url_opener& operator=(const url_opener&) = delete;

    // Starts the opener on the address; false, with the reason in `why`,
    // when it cannot be started at all.
    bool start(const std::string& address, std::string& why);

    using failed_fn = std::function<void(const std::string& address, const std::string& why)>;
    // Collects the openers that have ended since the last call and reports
    // each that failed. Openers still running are left to run.
    void collect(const failed_fn& failed);
    // Openers started and not yet collected.
    std::size_t running() const { return m_running.size(); }

private:
    struct started {
        pid_t pid;
        std::string address;
    };
    std::vector<std::string> m_command;
    std::vector<started> m_running;
};

}
