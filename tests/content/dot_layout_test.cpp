// Where the layout puts dots and how far their touch areas reach, on small
// strokes and pictures built here, and the touch-order check that judges it.
#include "tests/support/stroke_fixture.h"
#include "tools/content/dot_layout.h"
#include "tools/content/glyph_checks.h"
#include "tools/content/screen_ink.h"
#include "tools/content/trace_screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bram::testing {
namespace {

using content::glyph_box;
using content::glyph_geometry;
using content::stroke_geometry;

float dist(vec2 a, vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A box of 10 units centred on 0, 0: unit point (u, v) is world (10u - 5, 10v - 5).
const glyph_box ten{{0, 0}, 10};

float nearest_earlier(const std::vector<vec2>& dots, std::size_t k)
{
    float best = 1e9f;
    for (std::size_t j = 0; j < k; ++j)
        best = std::min(best, dist(dots[k], dots[j]));
    return best;
}

TEST(dot_layout, stroke_ends_that_would_hide_under_earlier_dots_move_along_their_stroke)
{
    struct c {
        const char* what;
        std::vector<stroke_geometry> strokes;
        std::size_t moved; // the dot (from 0) that must stand clear of every earlier one
    };
    const c cases[] = {
        // A's right leg starting at the apex, where dot 1 is.
        {"a second stroke from the first one's start",
            {stroke({{{0.5f, 0.9f}}, {{0.2f, 0.1f}}}, 5), stroke({{{0.5f, 0.9f}}, {{0.8f, 0.1f}}}, 5)}, 5},
        // A heart's second half ending at the first half's end.
        {"a second stroke ending on the first one's end",
            {stroke({{{0.5f, 0.9f}}, {{0.2f, 0.5f}}, {{0.5f, 0.1f}}}, 6), stroke({{{0.6f, 0.9f}}, {{0.8f, 0.5f}}, {{0.5f, 0.1f}}}, 6)}, 11},
        // A circle: it goes all the way round and ends just before its first dot.
        {"a closed stroke",
            {stroke({{{0.5f, 0.9f}}, {{0.1f, 0.5f}}, {{0.5f, 0.1f}}, {{0.9f, 0.5f}}}, 12, true)}, 11},
    };
    for (const auto& x : cases) {
        glyph_geometry g;
        g.strokes = x.strokes;
        auto dots = content::lay_out_dots(g, ten, nullptr);
        ASSERT_EQ(static_cast<int>(dots.size()), g.dot_count()) << x.what;
        float clear = nearest_earlier(dots, x.moved);
        EXPECT_GE(clear, content::start_clear - 0.011f) << x.what;
        // Moved only a little: within a gap of where the stroke would put it.
        EXPECT_LE(clear, content::start_clear + 0.02f) << x.what;
        // The stroke's dots stay evenly spread.
        std::size_t first = 0;
        for (const auto& s : g.strokes) {
            std::vector<vec2> one(dots.begin() + static_cast<long>(first), dots.begin() + static_cast<long>(first) + s.dots);
            EXPECT_LT(content::spacing_ratio({one}), 1.1) << x.what;
            first += static_cast<std::size_t>(s.dots);
        }
    }
}

TEST(dot_layout, a_stroke_beginning_just_past_the_last_one_is_drawn_on_from_its_end)
{
    // J: the stem's cut leaves a short gap before the hook's stroke begins.
    glyph_geometry g;
    g.strokes = {stroke({{{0.5f, 0.9f}}, {{0.5f, 0.56f}}}, 5), stroke({{{0.5f, 0.5f}}, {{0.5f, 0.1f}}}, 5)};
    auto dots = content::lay_out_dots(g, ten, nullptr);
    EXPECT_NEAR(dist(dots[4], dots[5]), content::start_clear, 0.011f);
    EXPECT_NEAR(dots[9].y, -4.0f, 1e-3f);
    // Turning back, it keeps its own start: the gap is not drawn twice.
    g.strokes[1] = stroke({{{0.5f, 0.5f}}, {{0.5f, 0.8f}}}, 4);
    dots = content::lay_out_dots(g, ten, nullptr);
    EXPECT_NEAR(dots[5].y, 0.0f, 1e-3f);
}

TEST(dot_layout, a_stroke_with_corner_dots_puts_a_dot_on_each_corner)
{
    // The 1: a short flag up to the top, then the long stem down.
    stroke_geometry one = stroke({{{0.3f, 0.75f}}, {{0.5f, 0.85f}, true}, {{0.5f, 0.15f}}}, 4);
    glyph_geometry g;
    g.strokes = {one};
    auto even = content::lay_out_dots(g, ten, nullptr);
    g.strokes[0].corner_dots = true;
    auto cornered = content::lay_out_dots(g, ten, nullptr);
    vec2 top{0, 3.5f};
    EXPECT_GT(dist(even[1], top), 0.3f);
    EXPECT_LT(dist(cornered[1], top), 1e-3f);
    EXPECT_NEAR(dist(cornered[1], cornered[2]), dist(cornered[2], cornered[3]), 1e-3f);
}

// A bar 1 unit thick along y = 0 from x = -3 to a slanted cut: its top edge
// ends at x = 2, its bottom edge at x = 3.
content::screen_ink slanted_bar()
{
    content::screen_ink ink;
    ink.px_per_unit = 40;
    ink.top_left = {-5, 5};
    ink.ink.w = 400;
    ink.ink.h = 400;
    ink.ink.a.assign(400 * 400, 0);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            vec2 p = ink.to_world({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            bool in = std::fabs(p.y) <= 0.5f && p.x >= -3 && p.x <= 2.5f - p.y;
            ink.ink.a[static_cast<std::size_t>(y) * 400 + static_cast<std::size_t>(x)] = in ? 255 : 0;
        }
    return ink;
}

TEST(dot_layout, depth_measures_into_the_ink_and_dots_move_in_from_a_sharp_tip_and_off_the_edge)
{
    auto depth = content::measure_depth(slanted_bar());
    EXPECT_NEAR(depth.at({0, 0}), 0.5f, 0.03f);
    EXPECT_NEAR(depth.at({0, 0.3f}), 0.2f, 0.03f);
    EXPECT_NEAR(depth.at({0, 1.0f}), -0.5f, 0.03f);
    EXPECT_NEAR(depth.stroke_width({0, 0.3f}, content::width_around), 1.0f, 0.06f);

    // A stroke drawn along the middle to the tip of the cut.
    glyph_geometry g;
    g.strokes = {stroke({{{0.25f, 0.5f}}, {{0.75f, 0.5f}}}, 6)};
    auto plain = content::lay_out_dots(g, ten, nullptr);
    auto kept = content::lay_out_dots(g, ten, &depth);
    auto inside = [&](vec2 p) { return depth.at(p) / depth.stroke_width(p, content::width_around); };
    EXPECT_LT(inside(plain.back()), content::inside_share);
    EXPECT_GE(inside(kept.back()), content::inside_share - 0.01f);
    EXPECT_LT(kept.back().x, plain.back().x);
    EXPECT_NEAR(kept.front().x, plain.front().x, 1e-3f); // the square end needs no move

    // Drawn along the outer part of the bar, the dots between the stroke's
    // ends move across towards its middle; the ends stay on their line.
    g.strokes = {stroke({{{0.25f, 0.53f}}, {{0.6f, 0.53f}}}, 5)};
    auto off = content::lay_out_dots(g, ten, nullptr);
    auto centred = content::lay_out_dots(g, ten, &depth);
    for (std::size_t i = 0; i < off.size(); ++i) {
        EXPECT_NEAR(off[i].y, 0.3f, 1e-3f);
        bool end = i == 0 || i + 1 == off.size();
        EXPECT_NEAR(centred[i].y, end ? 0.3f : 0.15f, 0.02f) << i;
        EXPECT_NEAR(centred[i].x, off[i].x, 1e-3f) << i;
    }
}

TEST(dot_layout, touch_areas_forgive_and_keep_the_dot_order)
{
    struct c {
        const char* what;
        std::vector<vec2> dots;
        std::vector<int> strokes;
        std::vector<float> want; // the radii, or empty to check only the order
    };
    const c cases[] = {
        {"dots half a unit apart", {{0, 0}, {0.5f, 0}, {1, 0}}, {3}, {0.45f, 0.45f, 0.45f}},
        {"dots a unit apart", {{0, 0}, {1, 0}, {2, 0}}, {3}, {0.45f, 0.45f, 0.45f}},
        {"dots close together", {{0, 0}, {0.3f, 0}, {0.6f, 0}}, {3}, {0.27f, 0.27f, 0.27f}},
        {"by the edge of the glyph area", {{4.8f, 0}, {4.8f, 1}}, {2}, {0.2f, 0.2f}},
        // A corner: the next stroke's first dot a quarter unit along it.
        {"a nested corner", {{0, 1}, {0, 0.5f}, {0, 0}, {0.25f, 0}, {0.75f, 0}}, {3, 2}, {}},
        // Too far apart to nest, too close to leave full size: both shrink.
        {"a separated corner", {{0, 1}, {0, 0.5f}, {0, 0}, {0.7f, 0}, {1.2f, 0}}, {3, 2}, {}},
    };
    for (const auto& x : cases) {
        auto r = content::touch_radii(x.dots, x.strokes);
        ASSERT_EQ(r.size(), x.dots.size());
        for (std::size_t k = 0; k < x.want.size(); ++k)
            EXPECT_NEAR(r[k], x.want[k], 1e-3f) << x.what << " dot " << k + 1;
        EXPECT_EQ(content::touch_order_faults(x.dots, r, x.strokes), std::vector<std::string>{}) << x.what;
    }
    auto nested = content::touch_radii({{0, 1}, {0, 0.5f}, {0, 0}, {0.25f, 0}, {0.75f, 0}}, {3, 2});
    EXPECT_LE(nested[3] + 0.25f, nested[2]);
    EXPECT_GE(nested[3], 0.44f);
    auto apart = content::touch_radii({{0, 1}, {0, 0.5f}, {0, 0}, {0.7f, 0}, {1.2f, 0}}, {3, 2});
    EXPECT_LE(apart[2] + apart[3], 0.7f);
    // The printed stroke wider than a touch area: the area covers it.
    auto wide = content::touch_radii({{0, 0}, {1.5f, 0}}, {2}, {0.6f, 0.6f});
    EXPECT_NEAR(wide[0], 0.65f, 1e-3f);
}

TEST(dot_layout, the_touch_order_check_names_what_would_take_dots_out_of_order)
{
    struct c {
        const char* what;
        std::vector<vec2> dots;
        std::vector<float> radii;
        std::vector<int> strokes;
        const char* says;
    };
    const c cases[] = {
        {"an area over its neighbour", {{0, 0}, {0.5f, 0}, {1, 0}}, {0.2f, 0.2f, 0.8f}, {3}, "3: its touch area reaches the centre of dot 2"},
        {"an area the path is inside before the dot before it lights", {{0, 0}, {0.5f, 0}, {1, 0}}, {0.2f, 0.2f, 0.8f}, {3},
            "3: the path is already inside its touch area when dot 2 lights"},
        {"a corner neither nested nor apart", {{0, 1}, {0, 0.5f}, {0, 0}, {0.6f, 0}, {1.1f, 0}}, {0.45f, 0.45f, 0.45f, 0.45f, 0.45f},
            {3, 2}, "3-4: a stroke ends where the next begins and neither touch area lies inside the other"},
    };
    for (const auto& x : cases) {
        auto faults = content::touch_order_faults(x.dots, x.radii, x.strokes);
        EXPECT_NE(std::find(faults.begin(), faults.end(), std::string(x.says)), faults.end())
            << x.what << ": " << ::testing::PrintToString(faults);
    }
}

TEST(dot_layout, a_wide_letter_gets_a_wider_box_and_a_tall_one_keeps_the_usual)
{
    // Bounds in the unit box: a wide, short letter and a tall one.
    auto wide = content::widened_box({0.05f, 0.3f}, {0.95f, 0.7f});
    EXPECT_GT(wide.size, content::glyph_box_size);
    vec2 left = wide.to_world({0.05f, 0.5f});
    EXPECT_LE(std::fabs(left.x) + content::touch_radius, content::glyph_area_half_width + 1e-3f);
    auto tall = content::widened_box({0.3f, 0.02f}, {0.7f, 0.98f});
    EXPECT_FLOAT_EQ(tall.size, content::glyph_box_size);
}

}
}
