#pragma once
// Reading an existing file before the store uses it: is it a preference
// store at all, of which layout, and what does it hold.
#include "engine/completion_record.h"
#include "system/prefs/prefs_layout.h"
#include "system/prefs/sqlite_db.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bram::prefs {

using value_map = std::map<std::string, int, std::less<>>;

enum class verdict {
    usable,      // a store, read
    damaged,     // no preference store: to be set aside
    unavailable, // cannot be read now (permissions, I/O); says nothing of the file
    busy,        // another program holds its lock
};

struct inspection {
    verdict outcome = verdict::unavailable;
    std::string reason; // why it is not usable
    db_handle db;       // the open connection, when usable
    layout_found layout;
    value_map values;
    int unreadable = 0; // rows whose key is not text or whose value is not an int
    int unreadable_record = 0; // completions whose screen, time or accuracy is of the wrong type
    int unknown_levels = 0; // completions whose level names none; they count as traces
    std::vector<completion> completions;
    std::set<std::string, std::less<>> opened;
};

// Opens an existing file and decides whether it holds a preferences store:
// its header must be one SQLite reads and writes, the database must pass
// an integrity check and either be empty (a store
// whose creation was cut short) or hold the prefs table and nothing the store
// did not make. A layout with text keys and integer values is read and marked
// for rebuilding; a newer version's file is read for its keys and values and
// left as it is otherwise.
inspection inspect(const std::filesystem::path& path, int busy_timeout_ms);

}
