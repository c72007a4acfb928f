#include "app/content_path.h"

namespace bram {

std::filesystem::path running_binary(const char* argv0)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return self;
    if (!argv0 || !*argv0)
        return {};
    auto p = std::filesystem::absolute(argv0, ec);
    return ec ? std::filesystem::path(argv0) : p;
}

std::filesystem::path content_beside(const std::filesystem::path& binary, const std::string& relative)
{
    return (binary.parent_path() / relative).lexically_normal();
}

}
