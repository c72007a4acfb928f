#pragma once
// The menus and other screens that are not glyph screens.
#include "tools/content/screen_parts.h"

#include <string>
#include <vector>

namespace bram::content {

struct named_screen {
    std::string name;
    ojson document;
};

std::vector<named_screen> menu_screens();

}
