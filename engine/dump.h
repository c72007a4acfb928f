#pragma once
// The state dump: the current screen, every entity with its state and
// component fields, the preferences, the log and the platform calls. The
// layout is described in docs/dump.schema.json; extend it only compatibly.
#include <nlohmann/json.hpp>

namespace bram {

class world;

nlohmann::json dump_world(const world& w);

// The dump as text. Strings that are not UTF-8 (names from files, keys from
// the store, bytes from the command line) have each bad byte replaced by
// U+FFFD, so writing a dump never fails on them.
std::string dump_text(const world& w);

}
