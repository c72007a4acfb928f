#pragma once
// Measures one loaded glyph screen against the picture that is drawn: do
// the dots lie inside the ink, does the dots' path follow the glyph's centre
// line, are the dots evenly spaced along each stroke with no long empty
// stretch, does every stroke's first dot show beside the lit dots, do two
// previewed dots cover each other, do the touch areas take the dots in
// their order along the path, are closed shapes closed, and does tracing
// the dots in order, one press per stroke, end with the completion effect.
#include "engine/geometry.h"
#include "glyphs/expectations.h"
#include "tools/content/glyph_geometry.h"

#include <string>
#include <vector>

namespace bram {
class entity;
class world;
}

namespace bram::content {

// What a glyph must reach to pass.
inline constexpr double min_centre_line_share = 0.9;
inline constexpr double max_spacing_ratio = 1.5;
inline constexpr float measure_px_per_unit = 40;
// How close to the dots' path the centre line counts as followed (world units).
inline constexpr float centre_reach = 0.3f;
// The largest gap of a stroke whose dot count the glyph's rows leave free,
// against the median gap of the whole glyph.
inline constexpr double max_gap_over_median = 2.0;
// A closed shape's last dot stands no further from where it closes than
// this share of the median gap.
inline constexpr float closing_share = 0.75f;
// Centre-line branches from a junction to a free end up to this long (world
// units, about one stroke's width) are thinning artefacts at cut ends.
inline constexpr float spur_length = 0.8f;

struct glyph_measure {
    int dots = 0;
    int dots_on_ink = 0;
    double centre_line_share = 0; // of the centre line's pixels, those near the dots' path
    double spacing_ratio = 1;     // the worst stroke's largest gap over its smallest
    double gap_over_median = 1;   // the largest free stroke's largest gap over the glyph's median gap
    float least_touch = 0;        // the smallest touch diameter of a dot after dot 1
    std::vector<std::string> overlaps; // "4-5 0.52": previewed dots drawn over each other, and their distance
    bool traced = false;               // the in-order trace lit every dot and ended with the effect
    std::vector<std::string> structure; // breaches of the screen's structure alone
    std::vector<std::string> breaches;  // everything that fails, structure included
};

// The dots' path: per stroke, the segments between its consecutive dots.
// Returns the share of the marked pixels of `line` (w x h) that lie within
// `reach` pixels of the path, given in pixels.
double share_near_path(const std::vector<std::uint8_t>& line, int w, int h,
    const std::vector<std::vector<vec2>>& strokes_px, float reach);

// Largest gap over smallest between consecutive dots, over all strokes of
// two or more dots; 1 when no stroke has two gaps.
double spacing_ratio(const std::vector<std::vector<vec2>>& strokes);

// The dot numbers (from 1) at which touch areas would take dots out of
// order along a stroke, or swallow a neighbour's centre outside a nested
// corner, or meet at a stroke's end without one lying inside the other;
// each with what is wrong.
std::vector<std::string> touch_order_faults(const std::vector<vec2>& dots, const std::vector<float>& radii,
    const std::vector<int>& stroke_lengths);

// Median of the gaps between consecutive dots of the strokes, and the
// largest gap over it among the strokes that are not `fixed`.
double largest_gap_over_median(const std::vector<std::vector<vec2>>& strokes, const std::vector<bool>& fixed);

// The loaded screen's dot entities in trail order (entries that name no
// entity left out); empty when there is no Game_Manager with a trail.
std::vector<entity*> trail_dots(const world& w);

// Whether the dots of the loaded screen stand where the geometry puts them
// (world units); a failure names the first that does not.
result<void> dots_off_their_geometry(const world& w, const std::vector<vec2>& expected);

// Measures the screen loaded in `w` (which the trace then changes). The
// stroke lengths split dots 1 to F into strokes, in writing order; with the
// authored geometry, closed strokes and shapes are checked to close.
glyph_measure measure_glyph_screen(world& w, const glyph_row& row, const glyph_expectations& e,
    const std::vector<int>& stroke_lengths, const glyph_geometry* authored = nullptr);

}
