#pragma once
// Writing what changed in memory back to the attached file. The waiting
// values go in one transaction, the record of finished glyphs (its reset and
// additions) in another: a record the file cannot add to never keeps the
// preferences out of it.
#include "engine/completion_record.h"
#include "engine/result.h"
#include "system/prefs/sqlite_db.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bram::prefs {

// The file the store writes to: its connection and the prepared writes.
struct attached_file {
    db_handle db;
    stmt_handle upsert;
    stmt_handle add_count;
    // Null when the file keeps a record of its own that this layout cannot add to.
    stmt_handle add_completion;
    stmt_handle add_opened;
    bool with_level = true; // completions keep their level (false only in a newer layout without one)
};

// What waits in memory for the file.
struct unsaved_values {
    const std::map<std::string, int, std::less<>>& values;
    const std::set<std::string, std::less<>>& keys; // of values, the ones to write
};
struct unsaved_record {
    const std::vector<completion>& completions;
    const std::set<std::string, std::less<>>& opened;
    bool clear_record; // the record was reset before the completions and opened screens above
};

// Prepares the writes on a connection whose layout is current; the record's
// only when with_record, its level only when with_level.
db_attempt prepare_writes(attached_file& file, bool with_record, bool with_level);

// Each writes its changes in one transaction; on failure it is rolled back
// and the file holds what it held.
db_attempt write_values(attached_file& file, const unsaved_values& changes);
db_attempt write_record(attached_file& file, const unsaved_record& changes);

// Adds each count to the stored value of its key, in one transaction, so
// launches counted by several copies at once all count; a value that is no
// int counts from 0 and the sum stops at INT_MAX. On success now holds the
// values the file holds after it.
using count_map = std::map<std::string, int, std::less<>>;
db_attempt write_counts(attached_file& file, const count_map& counts, count_map& now);

}
