#pragma once
// The glyph families, one row each, and the trace controllers that run their
// screens. The screen catalogue, the category menus, the back key, the
// controllers, the screen generator and the test fixtures take every family
// fact from these two tables; glyphs/README.md says how to add a family.
#include "glyphs/stroke_script.h"

#include <string>
#include <string_view>
#include <vector>

namespace bram {

enum class caption_kind { mesh, sprite };

// Which pair of controller operations the family's next and previous buttons
// call: load_next_scene/load_pre_scene, or the _small pair (and its back
// button back_small_btn_select).
enum class walk_buttons { main, small };

// Whether the menu's select operation calls the banner hook before loading.
enum class menu_banner { none, banner };

// What the screen shows under the dots: the glyph's text as a picture (and
// as the caption), or a shape's outline drawn from its geometry.
enum class glyph_look { text, shape_track };

// A screen of the family's controller kept out of the next/previous walk.
struct lone_screen {
    std::string_view screen = {};    // empty: none
    int number = 0;             // the glyph number its buttons pass
    std::string_view text = {};
    std::string_view back_op = {};   // the controller operation of its Back button
    std::string_view back_key = {};  // the back key's `val` on it
};

struct glyph_family {
    std::string_view prefix = {};         // its screens are prefix + 1..count, walked by next and previous
    std::string_view label = {};          // its short name for parents ("A-Z")
    int count = 0;
    std::string_view controller = {};     // the trace controller class on its screens
    walk_buttons walk = walk_buttons::main;
    std::string_view back_screen = {};    // what its screens' Back button loads
    std::string_view back_key = {};       // the back key's `val` on its screens
    std::string_view back_key_screen = {}; // what the back key loads there
    std::string_view menu = {};           // the menu component that opens screen `num`
    std::string_view menu_select = {};    // its operation taking `num`, 1..count
    menu_banner menu_hook = menu_banner::none;
    glyph_look look = glyph_look::text;
    std::string_view texts = {};          // the glyphs' texts, 1..count, separated by spaces
    lone_screen lone = {};
    const std::vector<glyph_row>& (*rows)() = nullptr; // its stroke table, in screen order
};

struct trace_controller_row {
    std::string_view name = {};
    caption_kind caption = caption_kind::mesh;
    std::string_view back_screen = {}; // only for a controller of no family; otherwise its family's
    bool ayutha_back = false;     // has ayutha_back_btn_select (loads "Tamil_All")
    bool uyir_mei_back = false;   // has uyir_mei_back_btn_select (loads "uyir_mei_all")
    bool browser = false;         // the combined-letter browser, which also turns pages
};

// The families in catalogue order.
const std::vector<glyph_family>& glyph_families();

// The six controller classes.
const std::vector<trace_controller_row>& trace_controller_rows();

// The family a glyph screen belongs to (the name matched exactly) and the
// glyph's number in it; family is nullptr for any other screen.
struct glyph_screen {
    const glyph_family* family = nullptr;
    int number = 0;
    bool lone = false; // the family's screen outside the walk
};
glyph_screen find_glyph_screen(std::string_view screen);

// The controller row of that name; nullptr when there is none.
const trace_controller_row* find_trace_controller(std::string_view name);

// The text glyph `number` of the family teaches ("A", "7", a Tamil letter);
// empty for shapes or a number out of range.
std::string family_text(const glyph_family& f, int number);

}
