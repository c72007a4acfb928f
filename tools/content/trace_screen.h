#pragma once
// The shared trace-screen layout: glyph picture and dots, caption, black
// board with its line drawer, completion effect, buttons, and the
// Game_Manager, AD_Manager, Audio_Manager and back key entities. One
// function builds it for every glyph screen and for "uyir_mei_general".
#include "engine/geometry.h"
#include "glyphs/expectations.h"
#include "tools/content/dot_layout.h"
#include "tools/content/screen_parts.h"

#include <string>
#include <vector>

namespace bram::content {

struct trace_screen_params {
    std::string screen;
    std::string controller;
    bool sprite_caption = false;
    int number = 0;          // the glyph's number within its family: next/previous pass it
    int family_size = 0;     // the family's last number: next is disabled there, previous at 1
    std::string next_op;     // empty: no next and previous buttons
    std::string prev_op;
    std::string back_op;
    std::string back_val;    // the back key's value on this screen
    std::string glyph_class; // empty: no dots (the combined-letter screen)
    std::string picture;     // the glyph picture; empty: none (a shape draws its track instead)
    std::string caption;     // the caption text
    float caption_width = 1.6f; // a sprite caption's width, world units
    std::vector<vec2> dots;  // in the unit box, dots 1 to F
    std::vector<int> strokes; // dots per stroke, in writing order; empty: one stroke
    glyph_box box;           // where the unit box lies on screen
    std::vector<float> ink_reach; // per dot, how far the printed stroke reaches round it; may be empty
    std::vector<vec2> track; // in the unit box: a shape's outline, drawn as a soft wide line under the dots
    glyph_expectations expect;
    // What the board's tick checks the chalk against: a letter form's name
    // (the glyph screen), or, with check_chosen_letter, the combined letter
    // chosen through "UyirMei".
    std::string check_letter;
    bool check_chosen_letter = false;
    ojson extra_manager_fields = ojson::object(); // more fields of the controller
    ojson extra_entities = ojson::array();
};

// The usual glyph box on screen, in world units: as large as fits between
// the buttons at the sides and the caption above. Wide Tamil letters get a
// larger one (widened_box).
inline constexpr float glyph_box_size = 8.6f;
inline constexpr float glyph_box_x = 0.0f;
inline constexpr float glyph_box_y = -0.5f;
inline constexpr float track_width = 0.55f;
// The black board of a trace screen: the glyph area, which the edge columns
// leave clear at every screen shape.
inline constexpr float board_width = 10.0f;
inline constexpr float board_height = 9.4f;

// Where a glyph screen shows the stars earned: above the glyph area, right of
// the caption, inside the edge columns at 4:3. Their gold is darkened by the
// tint so that it stands at least 3:1 against the sky behind.
inline constexpr float stars_x = 3.6f;
inline constexpr float stars_y = 4.45f;
inline constexpr float stars_width = 1.8f;
inline constexpr float stars_height = 0.6f;
inline constexpr int stars_tint[3] = {200, 140, 60};

// The largest box, at least the usual one, in which the ink bounds and the
// dots (both in the unit box) with their touch areas stay in the glyph area.
glyph_box widened_box(vec2 unit_low, vec2 unit_high);

ojson trace_screen(const trace_screen_params& p);

// Where a glyph with authored geometry goes on its screen: the box (widened
// for Tamil letters that gain from it) and dots 1 to F in world units, laid
// against the picture's ink (dot_layout.h). `picture` is empty for a shape.
struct glyph_placement {
    glyph_box box;
    std::vector<vec2> dots;
    std::vector<float> ink_reach; // per dot; empty for a shape
    std::string picture;          // the picture as placed: a heavier Tamil letter names its gain
};
glyph_placement place_glyph(const glyph_geometry& g, const std::string& picture);

// The name of shape 1 to 10, as its screen's caption and its menu button say it.
std::string shape_name(int number);

// The text a glyph screen teaches ("A", "a", "7", a Tamil letter), or empty for shapes.
std::string glyph_text(const std::string& screen);

// The family settings of a glyph screen (controller, buttons, back key, picture, caption).
trace_screen_params glyph_screen_params(const std::string& screen, const std::string& glyph_class, int number);

}
