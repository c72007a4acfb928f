#pragma once
// Writing what changed in memory back to the attached file, in one
// transaction: every waiting value, the additions to the record of finished
// glyphs and a reset of it reach the file together or not at all.
#include "engine/completion_record.h"
#include "system/prefs/sqlite_db.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bram::prefs {

// The file the store writes to: its connection and the prepared writes.
struct attached_file {
    db_handle db;
    stmt_handle upsert;
    // Null when the file keeps a newer version's record of its own.
    stmt_handle add_completion;
    stmt_handle add_opened;
};

// What waits in memory for the file.
struct unsaved_changes {
    const std::map<std::string, int, std::less<>>& values;
    const std::set<std::string, std::less<>>& keys; // of values, the ones to write
    const std::vector<completion>& completions;
    const std::set<std::string, std::less<>>& opened;
    bool clear_record; // the record was reset before the completions and opened screens above
};

// Prepares the writes on a connection whose layout is current; the record's
// only when with_record.
db_attempt prepare_writes(attached_file& file, bool with_record);

// Writes the changes in one transaction; on failure it is rolled back and
// the file holds what it held.
db_attempt write_back(attached_file& file, const unsaved_changes& changes);

}
