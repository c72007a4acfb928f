#pragma once
// The category menus (english_manager, number_manager, shape_manager,
// tamil_manager, mei_manager): components without fields whose operations,
// bound to menu buttons, load screens. One C++ type serves all five; the
// operations come from a table.
#include "platform/engine/component.h"

namespace bram {

class component_registry;

class menu_component : public component {};

void register_menus(component_registry& registry);

}
