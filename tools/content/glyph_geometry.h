#pragma once
// Glyph geometry: each glyph's strokes in writing order, each a short list
// of waypoints in the glyph's unit box (x right, y up, 0 to 1) and the number
// of dots it carries. A stroke runs along a smooth curve through its
// waypoints (centripetal Catmull-Rom, which neither overshoots nor loops
// between close waypoints); a waypoint marked as a corner breaks the curve
// there, as at the tip of a V. Dots are sampled at equal distances along
// the curve, the first on the first waypoint and the last on the last. A
// closed stroke (a circle, a star) runs on from its last waypoint back to
// its first; its dots are spread over the whole loop, the last one a gap
// short of the first so that the two do not sit on each other.
#include "engine/geometry.h"
#include "engine/result.h"
#include "glyphs/expectations.h"

#include <map>
#include <string>
#include <vector>

namespace bram::content {

struct waypoint {
    vec2 at;
    bool corner = false;
};

struct stroke_geometry {
    std::vector<waypoint> points;
    int dots = 0;
    bool closed = false;
    // A dot on every corner, each piece between corners with evenly spread
    // dots of its own (for a short flag before a long stem, as on the 1).
    bool corner_dots = false;
};

struct glyph_geometry {
    std::string label; // what the glyph is, for people reading the tables ("A", "heart")
    // World units by which every printed stroke of a Tamil letter is drawn
    // wider, grown evenly on both sides, where the font's strokes are too
    // thin for a finger to follow; 0: as the font draws them.
    float heavier = 0;
    std::vector<stroke_geometry> strokes;
    int dot_count() const;
    // The dot numbers that end each stroke, in order.
    std::vector<int> stroke_ends() const;
};

struct geometry_file {
    std::map<std::string, glyph_geometry> glyphs; // by screen name
    std::vector<std::string> errors;              // "SCREEN: what is wrong"
};

// Reads a geometry document
//   {"SCREEN": {"glyph": "A", "strokes": [{"points": [[x,y], [x,y,"corner"], ..], "dots": n}, ..]}, ..}
// ("glyph" is an optional label, "heavier" an optional stroke gain in world units up to 0.5; a stroke may say
// "closed": true and "corner_dots": true). Glyphs with errors are left out and named in `errors`.
geometry_file parse_geometry(const std::string& json_text);

// Reads every *.json file of the folder, in name order; errors name the file.
// A screen given in two files is an error.
geometry_file load_geometry_folder(const std::string& folder);

// The stroke's curve as a polyline, dense enough to draw and to measure along.
std::vector<vec2> stroke_curve(const stroke_geometry& s);

// The strokes' curves joined into one line, for drawing a shape's track:
// each stroke runs on from the end nearest to where the line has got to,
// and the line closes when it ends within a third of the box of where it
// began.
std::vector<vec2> joined_curve(const glyph_geometry& g);

// Dot centres of one stroke, and of the whole glyph (dots 1 to F in order).
std::vector<vec2> sample_stroke(const stroke_geometry& s);
std::vector<vec2> sample_dots(const glyph_geometry& g);

// Length of a polyline, and the point at arc length `at` along it (clamped to its ends).
float polyline_length(const std::vector<vec2>& line);
vec2 point_along(const std::vector<vec2>& line, float at);

// `dots` points spread evenly along the polyline between arc lengths `from`
// and `to`, the first at `from` and the last at `to`.
std::vector<vec2> spread_along(const std::vector<vec2>& line, float from, float to, int dots);

// A plain arrangement for a glyph without authored geometry: each stroke on
// rows of its own, left to right, top to bottom.
std::vector<vec2> provisional_dots(const glyph_expectations& e);

// The stroke lengths (dots per stroke) that provisional_dots lays out.
std::vector<int> provisional_strokes(const glyph_expectations& e);

// Checks that the geometry gives the glyph's dot count and ends a stroke at
// each stroke end; a failure says what is wrong.
result<void> check_geometry(const glyph_geometry& g, const glyph_expectations& e);

}
