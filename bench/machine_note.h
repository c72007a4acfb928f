#pragma once
// What a benchmark's printout says about where it ran: the commit of the
// source tree and the machine's load average.
#include <cstdio>
#include <cstring>
#include <string>

namespace bram::bench {

// The short commit of the git tree at `source_dir`, or "unknown".
inline std::string short_commit(const char* source_dir)
{
    std::string commit = "unknown";
    const std::string cmd = std::string("git -C '") + source_dir + "' rev-parse --short HEAD 2>/dev/null";
    if (FILE* git = popen(cmd.c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, git))
            commit = std::string(line, std::strcspn(line, "\n"));
        pclose(git);
    }
    return commit;
}

// The load averages over 1, 5 and 15 minutes (zeros where /proc does not tell).
struct load_average {
    double one = 0, five = 0, fifteen = 0;
};
inline load_average machine_load()
{
    load_average l;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &l.one, &l.five, &l.fifteen) != 3)
            l = {};
        std::fclose(f);
    }
    return l;
}

}
