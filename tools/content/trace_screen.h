#pragma once
// The shared trace-screen layout: glyph picture and dots, caption, black
// board with its line drawer, completion effect, buttons, and the
// Game_Manager, AD_Manager, Audio_Manager and back key entities. One
// function builds it for every glyph screen and for "uyir_mei_general".
#include "glyphs/expectations.h"
#include "platform/engine/geometry.h"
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
    std::vector<vec2> track; // in the unit box: a shape's outline, drawn as a soft wide line under the dots
    glyph_expectations expect;
    ojson extra_manager_fields = ojson::object(); // more fields of the controller
    ojson extra_entities = ojson::array();
};

// The glyph box on screen, in world units: as large as fits between the
// buttons at the sides and the caption above.
inline constexpr float glyph_box_size = 8.6f;
inline constexpr float glyph_box_x = 0.0f;
inline constexpr float glyph_box_y = -0.5f;
inline constexpr float dot_radius = 0.3f;
inline constexpr float track_width = 0.55f;
// The black board of a trace screen: the glyph area, which the edge columns
// leave clear at every screen shape.
inline constexpr float board_width = 10.0f;
inline constexpr float board_height = 9.4f;

vec2 glyph_box_to_world(vec2 unit);

ojson trace_screen(const trace_screen_params& p);

// The name of shape 1 to 10, as its screen's caption and its menu button say it.
std::string shape_name(int number);

// The text a glyph screen teaches ("A", "a", "7", a Tamil letter), or empty for shapes.
std::string glyph_text(const std::string& screen);

// The family settings of a glyph screen (controller, buttons, back key, picture, caption).
trace_screen_params glyph_screen_params(const std::string& screen, const std::string& glyph_class, int number);

}
