// The nearest-point grid against a search of every point, on random sets
// that crowd some cells and leave most empty.
#include "writing/nearest_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace bram;
using namespace bram::writing;

float dist(vec2 a, vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(nearest_grid, each_answer_is_within_a_cell_of_the_true_nearest)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    const vec2 lo{-0.2f, -0.2f}, hi{1.2f, 0.9f};
    constexpr int cells = 64;
    const float cell = (hi.x - lo.x) / cells;
    for (int set = 0; set < 60; ++set) {
        // A few points, or many bunched along a line, as a letter's are.
        std::vector<vec2> points;
        const int n = set % 3 == 0 ? 1 + set / 3 : 200;
        for (int i = 0; i < n; ++i) {
            const float t = u(rng);
            points.push_back(set % 2 ? vec2{t, 0.3f + 0.05f * u(rng)} : vec2{u(rng), 0.7f * u(rng)});
        }
        const nearest_grid grid(points, lo, hi, cells);
        for (int probe = 0; probe < 400; ++probe) {
            const vec2 q{lo.x + (hi.x - lo.x) * u(rng), lo.y + (hi.y - lo.y) * u(rng)};
            float best = std::numeric_limits<float>::max();
            for (vec2 p : points)
                best = std::min(best, dist(q, p));
            const int k = grid.nearest(q);
            ASSERT_GE(k, 0);
            ASSERT_LT(k, n);
            // The cell keeps the point nearest its centre: off by at most its diagonal.
            EXPECT_LE(dist(q, points[static_cast<std::size_t>(k)]), best + cell * std::sqrt(2.0f) + 1e-5f)
                << "set " << set << " at " << q.x << ", " << q.y;
        }
    }
}

TEST(nearest_grid, no_points_or_too_many_answer_none_and_off_the_grid_answers_its_edge)
{
    EXPECT_EQ(nearest_grid({}, {0, 0}, {1, 1}, 8).nearest({0.5f, 0.5f}), -1);
    EXPECT_EQ(nearest_grid(std::vector<vec2>(40000, vec2{0.5f, 0.5f}), {0, 0}, {1, 1}, 8).nearest({0.5f, 0.5f}), -1);
    const nearest_grid two({{0.1f, 0.5f}, {0.9f, 0.5f}}, {0, 0}, {1, 1}, 16);
    EXPECT_EQ(two.nearest({-5, 0.5f}), 0);
    EXPECT_EQ(two.nearest({5, 0.5f}), 1);
    EXPECT_EQ(two.nearest({0.2f, 0.5f}), 0);
    EXPECT_EQ(two.nearest({0.8f, 0.5f}), 1);
}

}
