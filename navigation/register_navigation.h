#pragma once

namespace bram {

class component_registry;

// Registers the menus, the back key, the main menu, the music keeper and the browser components.
void register_navigation_components(component_registry& registry);

}
