#pragma once
// The catalogue of every screen of the app: 103 glyph screens named by
// family prefix and number, and 12 menus and other screens. Names match
// without regard to case ("mei_All" and "mei_all" are one screen).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bram {

struct glyph_family_screens {
    std::string_view prefix; // "English_", "English_Small_", "Number_", "Shape_", "Tamil_", "mei_"
    int count;
};

// The families walked by next and previous, in catalogue order.
const std::vector<glyph_family_screens>& glyph_families();

// All 115 screen names, each in its own case.
const std::vector<std::string>& screen_catalogue();

// The catalogue's spelling of a screen name, or nothing when it names no screen.
std::optional<std::string> catalogue_name(std::string_view name);

}
