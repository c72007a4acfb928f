#pragma once

namespace bram {

class component_registry;

// Registers every component class of the app: the engine's own parts, the
// tracing core, the 103 glyph classes, navigation, board and services.
void register_all_components(component_registry& registry);

}
