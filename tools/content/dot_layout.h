#pragma once
// Where a glyph's dots go on its screen and how far each one's touch area
// reaches. The geometry gives each stroke's curve and its number of dots;
// the layout spreads the dots evenly along the part of the curve that a
// child can see and follow:
// - a stroke's end dot is moved inward from a sharp tip until it lies
//   inside the ink by a tenth of the stroke's width;
// - a stroke that begins less than a touch diameter from where the one
//   before it ended, and goes on the same way, is drawn on from that end;
// - a stroke's first or last dot that would lie under an earlier dot (lit
//   by the time it is previewed) is moved along its stroke until it shows;
// - a closed stroke runs all the way round and ends just before its first dot;
// - a dot in the outer part of its stroke moves across towards the centre line.
// Touch areas are 0.9 units across where the spacing allows, never reach a
// neighbour's centre along the stroke, and where one stroke ends close to
// where the next begins, the next stroke's first area lies inside the
// last one's, so any approach enters them in their order.
#include "engine/geometry.h"
#include "tools/content/glyph_geometry.h"

#include <vector>

namespace bram::content {

struct ink_depth;

// The glyph box on screen: its centre and side in world units.
struct glyph_box {
    vec2 centre{0.0f, -0.5f};
    float size = 8.6f;
    vec2 to_world(vec2 unit) const { return {centre.x + (unit.x - 0.5f) * size, centre.y + (unit.y - 0.5f) * size}; }
    vec2 to_unit(vec2 world) const { return {(world.x - centre.x) / size + 0.5f, (world.y - centre.y) / size + 0.5f}; }
};

inline constexpr float touch_radius = 0.45f;  // a touch area 0.9 world units across
inline constexpr float start_clear = 0.25f;   // how far a previewed dot stands from an earlier one so that it shows
inline constexpr float inside_share = 0.1f;   // how deep a dot centre lies in the ink, as a share of the stroke width
inline constexpr float width_around = 0.5f;   // how far round a dot the stroke width is measured
inline constexpr float nest_margin = 0.03f;   // how far a nested touch area keeps inside the one around it
inline constexpr float largest_nest = 0.8f;   // the largest touch radius a nested corner grows to

// Everything drawn or touched for the glyph stays in this area, clear of the
// buttons and the caption.
inline constexpr float glyph_area_half_width = 5.0f;
inline constexpr float glyph_area_bottom = -4.8f;
inline constexpr float glyph_area_top = 3.9f;

// Dots 1 to F in world units on the given box. With `ink`, end dots are
// kept inside it.
std::vector<vec2> lay_out_dots(const glyph_geometry& g, const glyph_box& box, const ink_depth* ink);

// Whether dots `last` and `last + 1` (numbered from 1) meet where one stroke
// ends and the next begins: different strokes and touch areas that overlap.
bool corner_pair(int last, const std::vector<vec2>& dots, const std::vector<int>& strokes, const std::vector<float>& radii);

// The touch radius of every dot; `strokes` gives the dots per stroke and
// `ink_reach` (may be empty) how far the printed stroke reaches round each
// dot, which its touch area covers where the spacing allows. No area leaves
// the glyph area.
std::vector<float> touch_radii(const std::vector<vec2>& dots, const std::vector<int>& strokes,
    const std::vector<float>& ink_reach = {});

// How far the printed stroke reaches round a dot: the greatest depth of the
// ink near it.
float ink_reach_at(const ink_depth& ink, vec2 dot);

// The drawn size of the dots: half a unit, smaller where dots previewed
// together stand closer, so that they never cover each other. `cut_ends`
// are the dots at which the glyph's row cuts the preview.
float dot_size_for(const std::vector<vec2>& dots, const std::vector<int>& strokes, const std::vector<int>& cut_ends);

// The stroke (from 0) of every dot.
std::vector<int> stroke_of_dots(const std::vector<int>& strokes, int dots);

}
