#pragma once
// The ink of a loaded glyph screen as it is drawn: the glyph picture
// sprite ("Glyph/Picture", rendered by the same function as on screen) and
// the shape track ("Glyph/Track", a wide line), over the glyph box and a
// margin, at a given number of pixels per world unit.
#include "engine/geometry.h"
#include "system/fonts/glyph_picture.h"
#include "tools/content/dot_layout.h"

#include <string>
#include <vector>

namespace bram {
class world;
}

namespace bram::content {

struct screen_ink {
    text::coverage ink;
    float px_per_unit = 40;
    vec2 top_left; // world position of pixel (0, 0)'s corner
    // Pixel coordinates (x right, y down) of a world point, and back.
    vec2 to_px(vec2 world) const { return {(world.x - top_left.x) * px_per_unit, (top_left.y - world.y) * px_per_unit}; }
    vec2 to_world(vec2 px) const { return {top_left.x + px.x / px_per_unit, top_left.y - px.y / px_per_unit}; }
    // The ink under a world point (0 to 255).
    int at(vec2 world) const;
};

// Draws the screen's picture and track; `error` says what could not be drawn.
screen_ink render_screen_ink(const world& w, float px_per_unit, std::string* error = nullptr);

// One picture drawn over the box, as a screen would draw it there.
screen_ink render_picture_ink(const std::string& picture, const glyph_box& box, float px_per_unit, std::string* error = nullptr);

// Where the loaded screen's glyph box lies (its picture's place and size).
glyph_box box_of_screen(const world& w);

// Pixels per world unit at which dots are laid against the ink and measured in it.
inline constexpr float fine_px_per_unit = 80;

// Pixels of ink at or above half coverage, thinned to a one-pixel centre
// line (Zhang-Suen); 1 marks a centre-line pixel. Thinning leaves short
// spurs where a stroke ends in a flat or slanted cut (a branch into each
// corner of the cut); branches from a junction to a free end no longer than
// `spur_px` are taken off, as they are no part of any stroke.
std::vector<std::uint8_t> centre_line(const text::coverage& ink, int spur_px = 0);

// How deep a point lies in the ink: the distance in world units to the edge
// of the ink (coverage at half), positive inside and negative outside, from
// an exact distance transform of the ink's pixels.
struct ink_depth {
    int w = 0;
    int h = 0;
    float px_per_unit = 40;
    vec2 top_left;
    std::vector<float> field; // per pixel, in pixels: + inside, - outside
    // The depth at a world point (nearest pixel; 0 off the raster).
    float at(vec2 world) const;
    // The printed stroke's width near a point: twice the greatest depth
    // within `around` world units of it.
    float stroke_width(vec2 world, float around) const;
};

ink_depth measure_depth(const screen_ink& ink);

// Adds a wide line through the points (world units) to the ink, with round
// ends and joins, as the track of a shape is drawn.
void draw_wide_line(screen_ink& into, const std::vector<vec2>& points, float width);

}
