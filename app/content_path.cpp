/*
 * Finds the running binary and derives the content folder from where it lies. running_binary
 * prefers the /proc link and otherwise works from argv0, using find_on_path for a bare name.
 * content_beside then computes on the path text alone.
 */
#include "app/content_path.h"

#include <cstdlib>

namespace bram {

std::filesystem::path find_on_path(std::string_view name, std::string_view path_list)
{
    std::error_code ec;
    while (!name.empty()) {
        auto colon = path_list.find(':');
        // Without a colon the count is npos, which takes the whole rest as the last entry.
        std::string_view folder = path_list.substr(0, colon);
        // An empty entry is the current folder, as the shell reads it.
        std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
        if (std::filesystem::is_regular_file(candidate, ec))
            return std::filesystem::absolute(candidate, ec);
        if (colon == std::string_view::npos)
            break;
        path_list.remove_prefix(colon + 1);
    }
    return {};
}

std::filesystem::path running_binary(const char* argv0)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return self;
    if (!argv0 || !*argv0)
        return {};
    std::string_view name(argv0);
    // Without /proc: a bare name was found on PATH.
    if (name.find('/') == std::string_view::npos)
        if (const char* path = std::getenv("PATH"))
            if (auto found = find_on_path(name, path); !found.empty())
                return found;
    auto p = std::filesystem::absolute(name, ec);
    return ec ? std::filesystem::path(name) : p;
}

std::filesystem::path content_beside(const std::filesystem::path& binary, const std::string& relative)
{
    // "/opt/x/bin/app" with "../share/y" gives "/opt/x/share/y"; the ".." is folded without a look
    // at the disk.
    return (binary.parent_path() / relative).lexically_normal();
}

}
