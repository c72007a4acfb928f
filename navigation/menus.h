#pragma once
// The category menus (english_manager, number_manager, shape_manager,
// tamil_manager, mei_manager): components without fields whose operations,
// bound to menu buttons, load screens. One C++ type serves all five; the
// operations come from a table.
#include "engine/component.h"

#include <optional>
#include <string>
#include <string_view>

namespace bram {

class component_registry;

// On start, each button of the menu that opens a glyph gets a row of stars
// for how often that glyph was finished (an entity "Stars" under the button,
// made only when there is at least one star).
class menu_component : public component {
public:
    void start() override;
};

void register_menus(component_registry& registry);

// Puts a row of `stars` stars (1 to 3) along the bottom edge of the
// button, over its picture, as an entity "Stars" under it.
void add_star_strip(class world& w, class entity& button_entity, int stars);

// The glyph screen a menu operation opens with that argument, if it opens one.
std::optional<std::string> menu_glyph_screen(std::string_view menu, std::string_view operation, int arg);

}
