// The geometry the checkers share, on small figures whose answers are known.
#include "writing/fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace bram;
using namespace bram::writing;

constexpr float near = 1e-4f;

TEST(fit_geometry, resampling_spaces_points_evenly_and_keeps_the_ends)
{
    // An L of length 4: three units up, one across, given unevenly.
    const polyline l{{0, 0}, {0, 0.5f}, {0, 3}, {1, 3}};
    EXPECT_NEAR(length(l), 4, near);
    for (int count : {2, 3, 5, 9, 40}) {
        const polyline r = resample(l, count);
        ASSERT_EQ(r.size(), static_cast<std::size_t>(count));
        EXPECT_NEAR(r.front().y, 0, near);
        EXPECT_NEAR(r.back().x, 1, near);
        EXPECT_NEAR(r.back().y, 3, near);
        for (std::size_t k = 1; k < r.size(); ++k)
            EXPECT_LE(distance(r[k - 1], r[k]), 4.0f / static_cast<float>(count - 1) + near) << count;
    }
    // The corner is reached after three of four units.
    const polyline five = resample(l, 5);
    EXPECT_NEAR(five[3].x, 0, near);
    EXPECT_NEAR(five[3].y, 3, near);
    // A line of no length gives copies of its point; nothing gives nothing.
    EXPECT_EQ(resample(polyline{{2, 2}}, 3).size(), 3u);
    EXPECT_TRUE(resample(polyline{}, 3).empty());
    EXPECT_TRUE(resample(l, 0).empty());
    EXPECT_NEAR(point_along(l, 3.5f).x, 0.5f, near);
    EXPECT_NEAR(point_along(l, 99).x, 1, near);
}

TEST(fit_geometry, bounds_and_centres)
{
    const figure f{{{0, 0}, {4, 0}}, {{0, 2}}};
    const box b = bounds(f);
    EXPECT_EQ(b.width(), 4);
    EXPECT_EQ(b.height(), 2);
    EXPECT_EQ(b.larger_side(), 4);
    EXPECT_TRUE(box{}.empty());
    EXPECT_EQ(box{}.width(), 0);
    // The mean of points counts each point; the ink's centre weighs length,
    // so piling points on one end does not pull it.
    const polyline piled{{0, 0}, {0.1f, 0}, {0.2f, 0}, {4, 0}};
    EXPECT_NEAR(centroid(piled).x, 1.075f, near);
    EXPECT_NEAR(ink_centroid({piled}).x, 2, near);
    EXPECT_NEAR(ink_centroid({{{1, 1}}, {{3, 1}}}).x, 2, near);
    // The spread of a straight line of length L about its middle is L / sqrt(12).
    EXPECT_NEAR(ink_spread({{{0, 0}, {6, 0}}}), 6 / std::sqrt(12.0f), near);
}

// Fitting finds the scale and shift that were applied, within the limits.
TEST(fit_geometry, fitting_undoes_a_move_and_a_scale)
{
    const figure model{{{0, 0}, {0, 4}}, {{0, 4}, {3, 0}}};
    struct row {
        float scale;
        vec2 shift;
        size_measure measure;
        bool in_range;
    };
    const row rows[] = {
        {1, {0, 0}, size_measure::spread, true},    {0.6f, {2, -1}, size_measure::spread, true},
        {1.4f, {-3, 5}, size_measure::spread, true}, {0.6f, {2, -1}, size_measure::boxes, true},
        {0.3f, {1, 1}, size_measure::spread, false}, {2.0f, {1, 1}, size_measure::boxes, false},
    };
    for (const auto& r : rows) {
        const figure written = similarity{r.scale, r.shift}.apply(model);
        fit_limits limits;
        limits.measure = r.measure;
        const figure_fit fit = fit_figure(written, model, limits);
        EXPECT_NEAR(fit.size, r.scale, 1e-3f) << r.scale;
        EXPECT_EQ(fit.size_in_range, r.in_range) << r.scale;
        if (!r.in_range)
            continue;
        const figure back = fit.transform.apply(written);
        for (std::size_t s = 0; s < model.size(); ++s)
            for (std::size_t k = 0; k < model[s].size(); ++k) {
                EXPECT_NEAR(back[s][k].x, model[s][k].x, 1e-3f);
                EXPECT_NEAR(back[s][k].y, model[s][k].y, 1e-3f);
            }
    }
    // Out of range the size is held at the limit.
    const figure tiny = similarity{0.3f, {}}.apply(model);
    EXPECT_NEAR(fit_figure(tiny, model).transform.scale, 1 / 0.5f, 1e-4f);
}

TEST(fit_geometry, a_straight_stroke_fits_by_its_length_and_a_dot_keeps_the_scale)
{
    const figure model{{{0, 0}, {0, 4}}};
    for (size_measure m : {size_measure::spread, size_measure::boxes}) {
        fit_limits limits;
        limits.measure = m;
        const figure_fit fit = fit_figure({{{5, 5}, {5.1f, 8}}}, model, limits);
        EXPECT_TRUE(fit.scale_measured);
        EXPECT_NEAR(fit.size, 0.75f, 0.01f);
        const figure_fit dot = fit_figure({{{5, 5}}}, {{{0, 0}}}, limits);
        EXPECT_FALSE(dot.scale_measured);
        EXPECT_EQ(dot.transform.scale, 1);
        EXPECT_NEAR(dot.transform.apply(vec2{5, 5}).x, 0, near);
    }
    EXPECT_EQ(fit_figure({}, model).transform.scale, 1);
    const similarity s{2, {1, -1}};
    const vec2 p = s.inverse().apply(s.apply(vec2{3, 4}));
    EXPECT_NEAR(p.x, 3, near);
    EXPECT_NEAR(p.y, 4, near);
}

TEST(fit_geometry, nearest_distances)
{
    const polyline l{{0, 0}, {4, 0}, {4, 4}};
    EXPECT_NEAR(distance_to_polyline({2, 1}, l), 1, near);
    EXPECT_NEAR(distance_to_polyline({5, 2}, l), 1, near);
    EXPECT_NEAR(distance_to_polyline({-3, -4}, l), 5, near);
    EXPECT_NEAR(distance_to_polyline({1, 1}, polyline{{0, 0}}), std::sqrt(2.0f), near);
    EXPECT_TRUE(std::isinf(distance_to_polyline({0, 0}, polyline{})));
    EXPECT_NEAR(distance_to_points({2, 1}, l), std::sqrt(5.0f), near);
    EXPECT_TRUE(std::isinf(distance_to_points({0, 0}, polyline{})));
}

// The Fréchet distance follows the order of the points, so a line and the
// same line backwards are far apart though they cover the same ink.
TEST(fit_geometry, frechet_and_dtw_distances)
{
    const polyline a{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const polyline lifted{{0, 1}, {1, 1}, {2, 1}, {3, 1}};
    const polyline back(a.rbegin(), a.rend());
    EXPECT_NEAR(frechet_distance(a, a), 0, near);
    EXPECT_NEAR(frechet_distance(a, lifted), 1, near);
    EXPECT_NEAR(frechet_distance(a, back), 3, near);
    EXPECT_NEAR(dtw_distance(a, lifted), 1, near);
    EXPECT_GT(dtw_distance(a, back), 1);
    // One point off by 2 raises the Fréchet distance to 2 but the DTW
    // distance, a mean, far less.
    polyline bump = a;
    bump[2].y = 2;
    EXPECT_NEAR(frechet_distance(a, bump), 2, near);
    EXPECT_LT(dtw_distance(a, bump), 1);
    // Sampled differently, the same line is still the same once resampled.
    const polyline coarse{{0, 0}, {3, 0}};
    EXPECT_GT(frechet_distance(coarse, a), 0.9f);
    EXPECT_NEAR(resampled_frechet(coarse, a, 16), 0, 1e-3f);
    EXPECT_NEAR(resampled_dtw(coarse, a, 16), 0, 1e-3f);
    EXPECT_TRUE(std::isinf(frechet_distance(a, polyline{})));
    EXPECT_TRUE(std::isinf(dtw_distance(polyline{}, a)));
}

}
