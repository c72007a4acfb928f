#pragma once
// The ink of a loaded glyph screen as it is drawn: the glyph picture
// sprite ("Glyph/Picture", rendered by the same function as on screen) and
// the shape track ("Glyph/Track", a wide line), over the glyph box and a
// margin, at a given number of pixels per world unit.
#include "platform/engine/geometry.h"
#include "platform/text/glyph_picture.h"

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

// Pixels of ink at or above half coverage, thinned to a one-pixel centre
// line (Zhang-Suen); 1 marks a centre-line pixel. Thinning leaves short
// spurs where a stroke ends in a flat or slanted cut (a branch into each
// corner of the cut); branches from a junction to a free end no longer than
// `spur_px` are taken off, as they are no part of any stroke.
std::vector<std::uint8_t> centre_line(const text::coverage& ink, int spur_px = 0);

// Adds a wide line through the points (world units) to the ink, with round
// ends and joins, as the track of a shape is drawn.
void draw_wide_line(screen_ink& into, const std::vector<vec2>& points, float width);

}
