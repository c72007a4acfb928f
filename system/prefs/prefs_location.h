#pragma once
// Where the preference file lives, and what may be done at that place: only
// a regular file is ever opened or written; a folder, a device or a FIFO at
// the path is someone else's and is never touched.
#include "engine/result.h"

#include <cstddef>
#include <filesystem>

namespace bram {

// The longest absolute path of a preference file SQLite opens and writes:
// its file names stop at 512 bytes, and the journal's is the file's with
// "-journal" after it.
constexpr std::size_t max_prefs_path_bytes = 504;

// $XDG_DATA_HOME/brambleton/prefs.db, or $HOME/.local/share/brambleton/prefs.db
// when XDG_DATA_HOME is unset, empty or relative; the account's home folder
// when HOME is unset, empty or relative too.
std::filesystem::path default_prefs_path();

// Whether path can hold a preference database: its absolute name is short
// enough for SQLite, it is missing or a regular file and its folder, when it
// exists, is a folder. The failure says why not ("it is a folder", "it is
// not a regular file", ...).
result<void> check_prefs_location(const std::filesystem::path& path);

// Whether the file and its folder can be written (the folder receives the
// journal of each write); the failure is the system's reason.
result<void> check_writable(const std::filesystem::path& file);

}
