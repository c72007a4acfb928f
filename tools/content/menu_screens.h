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

// The text of combined letter num (1 to 216): consonant (num-1)/12+1 with vowel (num-1)%12+1.
std::string combined_letter(int num);

}
