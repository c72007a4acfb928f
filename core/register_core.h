#pragma once

namespace bram {

class component_registry;

// Registers letters_All and the six trace screen controllers.
void register_core_components(component_registry& registry);

}
