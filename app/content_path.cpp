#include "app/content_path.h"

#include <cstdlib>
#include <string_view>

namespace bram {

std::filesystem::path running_binary(const char* argv0)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return self;
    if (!argv0 || !*argv0)
        return {};
    std::string_view name(argv0);
    // Without /proc: a bare name was found on PATH, the first folder that has it.
    if (name.find('/') == std::string_view::npos)
        if (const char* path = std::getenv("PATH")) {
            std::string_view rest(path);
            while (!rest.empty()) {
                auto colon = rest.find(':');
                std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
                if (std::filesystem::is_regular_file(candidate, ec))
                    return std::filesystem::absolute(candidate, ec);
                rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            }
        }
    auto p = std::filesystem::absolute(name, ec);
    return ec ? std::filesystem::path(name) : p;
}

std::filesystem::path content_beside(const std::filesystem::path& binary, const std::string& relative)
{
    return (binary.parent_path() / relative).lexically_normal();
}

}
