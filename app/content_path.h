#pragma once
// Where the app's content is when --content does not say: the folder that
// the install puts beside the binary's own folder (bin/../share/brambleton/
// content), so an installed copy and the build tree both find theirs
// wherever they are moved.
#include <filesystem>
#include <string>
#include <string_view>

namespace bram {

// The running binary's own path: /proc/self/exe, else argv[0] made absolute
// (looked up on PATH when it is a bare name).
std::filesystem::path running_binary(const char* argv0);

// The first file called `name` in the folders of a PATH-style list, made
// absolute; empty when there is none.
std::filesystem::path find_on_path(std::string_view name, std::string_view path_list);

// The content folder for a binary at `binary`, `relative` to the binary's folder.
std::filesystem::path content_beside(const std::filesystem::path& binary, const std::string& relative);

}
