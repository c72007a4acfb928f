#pragma once
// The short name of the commit checked out in the source folder, which the
// benchmarks print beside their figures; "unknown" outside a git checkout.
#include <cstdio>
#include <cstring>
#include <string>

namespace bram::bench {

inline std::string source_commit(const std::string& source_dir)
{
    std::string commit = "unknown";
    const std::string command = "git -C '" + source_dir + "' rev-parse --short HEAD 2>/dev/null";
    if (FILE* git = popen(command.c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, git))
            commit = std::string(line, std::strcspn(line, "\n"));
        pclose(git);
    }
    return commit;
}

}
