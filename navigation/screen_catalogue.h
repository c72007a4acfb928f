#pragma once
// The catalogue of every screen of the app: 103 glyph screens named by
// family prefix and number (glyphs/families.h), and 12 menus and other screens. Names match
// without regard to case ("mei_All" and "mei_all" are one screen).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bram {

// All 115 screen names, each in its own case.
const std::vector<std::string>& screen_catalogue();

// The catalogue's spelling of a screen name, or nothing when it names no screen.
std::optional<std::string> catalogue_name(std::string_view name);

}
