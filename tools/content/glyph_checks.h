#pragma once
// Measures one loaded glyph screen against the picture that is drawn: are
// the dots on the ink, does the dots' path follow the glyph's centre line,
// are the dots evenly spaced along each stroke, do two dots that are both
// shown and touchable at once overlap, and does tracing the dots in order,
// one press per stroke, end with the completion effect.
#include "glyphs/expectations.h"
#include "platform/engine/geometry.h"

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
// Centre-line branches from a junction to a free end up to this long (world
// units, about one stroke's width) are thinning artefacts at cut ends.
inline constexpr float spur_length = 0.8f;

struct glyph_measure {
    int dots = 0;
    int dots_on_ink = 0;
    double centre_line_share = 0; // of the centre line's pixels, those near the dots' path
    double spacing_ratio = 1;     // the worst stroke's largest gap over its smallest
    std::vector<std::string> overlaps; // "4-5 0.52": dot numbers and their distance in world units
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

// Whether two overlapping dots may share their place: they belong to
// different strokes and one of them starts or ends its stroke, as where two
// strokes meet. Dots are numbered from 1; `stroke_lengths` gives the dots per stroke.
bool overlap_allowed(int a, int b, const std::vector<int>& stroke_lengths);

// The loaded screen's dot entities in trail order (entries that name no
// entity left out); empty when there is no Game_Manager with a trail.
std::vector<entity*> trail_dots(const world& w);

// Whether the dots of the loaded screen stand where the geometry puts them
// (world units); names the first that does not, empty when all do.
std::string dots_off_their_geometry(const world& w, const std::vector<vec2>& expected);

// Measures the screen loaded in `w` (which the trace then changes). The
// stroke lengths split dots 1 to F into strokes, in writing order.
glyph_measure measure_glyph_screen(world& w, const glyph_row& row, const glyph_expectations& e,
    const std::vector<int>& stroke_lengths);

}
