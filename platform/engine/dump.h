#pragma once
// The state dump: the current screen, every entity with its state and
// component fields, the preferences, the log and the platform calls. The
// layout is described in docs/dump.schema.json; extend it only compatibly.
#include <nlohmann/json.hpp>

namespace bram {

class world;

nlohmann::json dump_world(const world& w);

}
