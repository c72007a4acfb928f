#pragma once
// Builds a screen's entities from its parsed file. Every entity, component,
// field and operation name is checked once here; each unknown one is
// dropped with a log line naming the file and the place, and the rest loads.
#include <nlohmann/json.hpp>
#include <string>

namespace bram {

class world;

void instantiate_screen(world& w, const nlohmann::json& document, const std::string& label);

}
