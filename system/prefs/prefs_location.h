#pragma once
// Where the preference file lives, and what may be done at that place: only
// a regular file is ever opened or written; a folder, a device or a FIFO at
// the path is someone else's and is never touched.
#include "engine/result.h"

#include <filesystem>

namespace bram {

// $XDG_DATA_HOME/brambleton/prefs.db, or $HOME/.local/share/brambleton/prefs.db
// when XDG_DATA_HOME is unset, empty or relative.
std::filesystem::path default_prefs_path();

// Whether path can hold a preference database: it is missing or a regular
// file and its folder, when it exists, is a folder. The failure says why
// not ("it is a folder", "it is not a regular file", ...).
result<void> check_prefs_location(const std::filesystem::path& path);

// Whether the file and its folder can be written (the folder receives the
// journal of each write); the failure is the system's reason.
result<void> check_writable(const std::filesystem::path& file);

}
