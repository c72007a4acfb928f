#pragma once
// Glyph geometry: each glyph's strokes in writing order, each a short list
// of waypoints in the glyph's unit box (x right, y up, 0 to 1) and the number
// of dots it carries. Dots are sampled at equal distances along each stroke.
#include "glyphs/expectations.h"
#include "platform/engine/geometry.h"

#include <map>
#include <string>
#include <vector>

namespace bram::content {

struct stroke_geometry {
    std::vector<vec2> points;
    int dots = 0;
};

struct glyph_geometry {
    std::vector<stroke_geometry> strokes;
    int dot_count() const;
};

struct geometry_file {
    std::map<std::string, glyph_geometry> glyphs; // by screen name
    std::vector<std::string> errors;              // "SCREEN: what is wrong"
};

// Reads a geometry document {"SCREEN": {"strokes": [{"points": [[x,y],..], "dots": n}, ..]}, ..}.
// Glyphs with errors are left out and named in `errors`.
geometry_file parse_geometry(const std::string& json_text);

// Dot centres in the unit box, dots 1 to F in order.
std::vector<vec2> sample_dots(const glyph_geometry& g);

// A plain arrangement for a glyph without authored geometry: each stroke on
// rows of its own, left to right, top to bottom.
std::vector<vec2> provisional_dots(const glyph_expectations& e);

// Checks that the geometry gives the glyph's dot count and ends a stroke at
// each stroke end; returns what is wrong, empty when it fits.
std::string check_geometry(const glyph_geometry& g, const glyph_expectations& e);

}
