#pragma once
// A stroke of glyph geometry written in place, for tests of sampling and layout.
#include "tools/content/glyph_geometry.h"

#include <vector>

namespace bram::testing {

inline content::stroke_geometry stroke(std::vector<content::waypoint> points, int dots, bool closed = false)
{
    content::stroke_geometry s;
    s.points = std::move(points);
    s.dots = dots;
    s.closed = closed;
    return s;
}

}
