#pragma once
// The layout rules every screen keeps at every screen shape from 4:3 to
// 21:9, checked on a state dump (positions as laid out for the dump's
// viewport): no picture or text outside the view, buttons at least 1.1
// world units across, no two buttons overlapping, and no button over a
// glyph's dots, its ink, the glyph area, the caption, the black board or
// the title; and the stars beside a glyph keep their rule (star_check.h).
// A menu's letter tiles ("Letter_N") are at least 1.5 units across where the
// view is 16:9 or wider, and keep 0.25 units from every other button; a
// label drawn on a tile stands out from it by 4.5:1 when its letters are
// small, 3:1 when large. Texts are measured in the fonts the desktop draws them with.
// While a parental gate is open only its own buttons are touchable, so
// only they are checked against the rest.
#include "tools/content/dot_layout.h"
#include "tools/content/screen_ink.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bram::content {

// The smallest touch area of a button, world units across.
inline constexpr float min_touch_size = 1.1f;
// Letter tiles where the view has room for them: at 16:9 and wider.
inline constexpr float min_letter_tile = 1.5f;
inline constexpr float room_for_letter_tiles = 16.f / 9.f;
// The space between a letter tile and any other button.
inline constexpr float min_tile_gap = 0.25f;
// Contrast of a label with its tile; letters under large_label_height
// world units tall are small text.
inline constexpr float min_label_contrast = 3.f;
inline constexpr float min_small_label_contrast = 4.5f;
inline constexpr float large_label_height = 0.9f;

// No button comes into the glyph area (glyph_area_* in dot_layout.h).

struct layout_input {
    const nlohmann::json* dump = nullptr; // a dump of the screen, as --dump writes it
    const screen_ink* ink = nullptr;      // the glyph's picture, on glyph screens
};

// Every breach, one line each, naming the entities.
std::vector<std::string> check_layout(const layout_input& in);

// Half the width in world units of a one-line text drawn `height` units tall.
float text_half_width(const std::string& text, float height);

}
