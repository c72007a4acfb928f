#pragma once
#include "services/service_config.h"

namespace bram {

class component_registry;
namespace writing {
class checker_on_demand;
}

// Registers every component class of the app: the engine's own parts, the
// tracing core, the 103 glyph classes, navigation, board and services.
// The ad and share components reach the platform through the config; the
// board's tick checks writings with `letters` (none: it checks nothing).
void register_all_components(component_registry& registry, const service_config& config = no_services(),
                             const writing::checker_on_demand* letters = nullptr);

}
