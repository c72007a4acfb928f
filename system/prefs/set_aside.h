#pragma once
// A regular file that is no preference store is renamed aside, kept and
// never deleted: prefs.db becomes prefs.db.bad-20240131-120000 (UTC), with
// -2, -3 ... when several bad files turn up within one second.
#include "engine/result.h"

#include <filesystem>

namespace bram {

// The first name of that form next to path that is not taken yet.
std::filesystem::path aside_name(const std::filesystem::path& path);

// Renames the regular file at path to aside_name(path) and gives the new
// name. Journal files beside it belong to it and move along: left behind,
// SQLite would delete them or replay them into the fresh store. Anything but
// a regular file stays where it is; the failure then says why
// ("is not a regular file, so it is left alone", "cannot be moved aside (...)").
result<std::filesystem::path> set_aside(const std::filesystem::path& path);

}
