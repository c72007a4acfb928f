#pragma once
// The dot path of a glyph screen: its dots joined stroke by stroke in
// writing order, with the printed stroke's half-width at each dot. The
// screen file gives the strokes (dots per stroke) and the half-widths; the
// dots' places come from the screen's trail. Both the accuracy of a trace
// and the "show me" demonstration follow it.
#include "engine/component.h"
#include "engine/geometry.h"

#include <vector>

namespace bram {

struct path_point {
    vec2 at;
    float half_width = 0;
};
// Each stroke's points, in writing order.
using path_strokes = std::vector<std::vector<path_point>>;

// The narrowest half-width a path is measured with, so that a missing or
// zero width cannot divide by nothing.
inline constexpr float least_half_width = 0.05f;

// The distance of p from the nearest point of the path, divided by the
// half-width there (taken between the two dots of the nearest segment).
// Negative for a path without points.
double distance_in_half_widths(const path_strokes& path, vec2 p);

// The length of one stroke, and of all strokes together.
float stroke_length(const std::vector<path_point>& stroke);
float path_length(const path_strokes& path);

// Where the path has got to after `along` world units, walking the strokes
// in order: the stroke (from 0) and the point. Past the end: the last point.
struct path_position {
    int stroke = 0;
    vec2 at;
};
path_position position_along(const path_strokes& path, float along);

// Dots per stroke up to 1024 in at most 256 strokes, well past any glyph
// (53 and 7 shipped): the demonstration gives each stroke a line.
inline constexpr field_range stroke_dots_range{0, 1024, 256};
// Half-widths up to half the view's height, one a dot.
inline constexpr field_range half_width_range{0, 5, 4096};

class glyph_path : public component {
public:
    entity_handle trail;            // the entity with the screen's letters_All
    std::vector<int> strokes;       // dots per stroke, in writing order
    std::vector<float> half_widths; // per dot, world units

    // The path as the dots stand now. Dots the strokes do not reach are left
    // out; missing half-widths are the narrowest.
    path_strokes shape() const;

    void visit_fields(field_visitor& v) override
    {
        v("trail", trail);
        v("strokes", strokes, stroke_dots_range);
        v("half_widths", half_widths, half_width_range);
    }
};

}
