/*
 * Builds a table from grid cells to point indexes, so that a query costs one array read. The
 * constructor sizes the cells, seeds those that points fall in and spreads the seeds by sweeping;
 * nearest only turns a position into a cell. Distances are judged from the cell's centre, not from
 * the query, so the answer is approximate.
 */
#include "writing/nearest_grid.h"

#include <algorithm>
#include <cmath>

namespace bram::writing {

nearest_grid::nearest_grid(const std::vector<vec2>& points, vec2 lo, vec2 hi, int cells) : m_lo(lo)
{
    // The floor keeps m_cell above zero when lo and hi coincide, as it is divided by below.
    const float side = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
    m_cell = side / static_cast<float>(std::max(1, cells));
    // Cells are square, so the shorter side gets fewer: a 2 by 1 region with 64 cells has m_cell
    // 0.03125 and a grid of 64 by 32.
    m_w = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / m_cell)));
    m_h = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / m_cell)));
    m_nearest.assign(static_cast<std::size_t>(m_w) * static_cast<std::size_t>(m_h), -1);
    // Indexes are stored in 16 signed bits. With no points or too many, every cell stays -1 and so
    // does every answer.
    if (points.empty() || points.size() > 32767)
        return;
    auto centre = [&](int x, int y) { return vec2{m_lo.x + (static_cast<float>(x) + 0.5f) * m_cell, m_lo.y + (static_cast<float>(y) + 0.5f) * m_cell}; };
    auto d2 = [&](int i, vec2 c) {
        const vec2 p = points[static_cast<std::size_t>(i)];
        return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
    };
    // Each cell's squared distance to its nearest so far, kept beside it so an offer computes one distance, not two.
    std::vector<float> best(m_nearest.size(), 0);
    auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_w) + static_cast<std::size_t>(x); };
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A point outside lo..hi seeds the border cell closest to it.
        const int x = std::clamp(static_cast<int>((points[i].x - lo.x) / m_cell), 0, m_w - 1);
        const int y = std::clamp(static_cast<int>((points[i].y - lo.y) / m_cell), 0, m_h - 1);
        const std::size_t c = at(x, y);
        const float d = d2(static_cast<int>(i), centre(x, y));
        // best starts at 0, so the -1 test is what lets a first point in; on a tie the earlier
        // point stays.
        if (m_nearest[c] < 0 || d < best[c]) {
            m_nearest[c] = static_cast<std::int16_t>(i);
            best[c] = d;
        }
    }
    // Two sweeps hand each cell the nearest its neighbours know of.
    auto offer = [&](int x, int y, int nx, int ny) {
        if (nx < 0 || ny < 0 || nx >= m_w || ny >= m_h)
            return;
        const int k = m_nearest[at(nx, ny)];
        if (k < 0)
            return;
        const std::size_t c = at(x, y);
        if (m_nearest[c] == k)
            return;
        const float d = d2(k, centre(x, y));
        if (m_nearest[c] < 0 || d < best[c]) {
            m_nearest[c] = static_cast<std::int16_t>(k);
            best[c] = d;
        }
    };
    // The downward sweep draws on the row above, the upward one on the row below, and each row is
    // also walked back so news travels both ways along it. One pass carries a single seed to the
    // whole grid; the second spreads closer points found late in the first.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < m_h; ++y) {
            for (int x = 0; x < m_w; ++x) {
                offer(x, y, x - 1, y);
                offer(x, y, x - 1, y - 1);
                offer(x, y, x, y - 1);
                offer(x, y, x + 1, y - 1);
            }
            for (int x = m_w - 1; x >= 0; --x)
                offer(x, y, x + 1, y);
        }
        for (int y = m_h - 1; y >= 0; --y) {
            for (int x = m_w - 1; x >= 0; --x) {
                offer(x, y, x + 1, y);
                offer(x, y, x + 1, y + 1);
                offer(x, y, x, y + 1);
                offer(x, y, x - 1, y + 1);
            }
            for (int x = 0; x < m_w; ++x)
                offer(x, y, x - 1, y);
        }
    }
}

int nearest_grid::nearest(vec2 q) const
{
    // A default-built grid has m_w and m_h of 0, which would give clamp an upper bound below its
    // lower one.
    if (m_nearest.empty())
        return -1;
    const int x = std::clamp(static_cast<int>(std::floor((q.x - m_lo.x) / m_cell)), 0, m_w - 1);
    const int y = std::clamp(static_cast<int>(std::floor((q.y - m_lo.y) / m_cell)), 0, m_h - 1);
    return m_nearest[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_w) + static_cast<std::size_t>(x)];
}

}
