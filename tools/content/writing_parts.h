#pragma once
// What every glyph screen carries for writing at its three levels: the
// level control (three pictogram buttons in the edge columns) and the
// `Writing` entity with its free_writing component, the start cues, the
// writing guide, the pool of ink lines and the looks-like picture.
#include "engine/geometry.h"
#include "tools/content/screen_parts.h"

#include <string>
#include <vector>

namespace bram::content {

// The level buttons, in level order: trace, starts, write. They take the
// free rows under the caption switches (left) and the board switches
// (right); the two columns hold three buttons only between those rows and
// the bottom row at every screen shape, so trace and starts stand on the
// left and write on the right.
std::vector<button_plan> level_buttons();
// A level button with its star, shown when it is the level to try next.
ojson level_button_entity(const button_plan& b);

struct writing_params {
    std::vector<vec2> dots;   // world units, dots 1 to F
    std::vector<int> strokes; // dots per stroke
    float dot_size = 0.5f;
    bool model_is_track = false; // a shape: its model is the track line, not the picture
};

ojson writing_entity(const writing_params& p);

}
