#pragma once
// A grid over a region that tells, for any point, which of a fixed set of
// points (at most 32767) lies nearest it (to within about a cell): each cell keeps the
// point nearest its centre. It turns the many nearest-point questions of a
// fit into one look-up each.
#include "engine/geometry.h"

#include <cstdint>
#include <vector>

namespace bram::writing {

class nearest_grid {
public:
    nearest_grid() = default;
    // A grid of about `cells` cells along the longer side of lo..hi over the points.
    nearest_grid(const std::vector<vec2>& points, vec2 lo, vec2 hi, int cells);

    // The index of the point nearest q (a cell's nearest for a q off the
    // grid); -1 when there are no points.
    int nearest(vec2 q) const;

private:
    std::vector<std::int16_t> m_nearest; // per cell, row by row
    vec2 m_lo;
    float m_cell = 1;
    int m_w = 0;
    int m_h = 0;
};

}
