/*
 * Checks the drawing primitives against values worked out by hand: signed distances (negative
 * inside, positive outside), the coverage a canvas makes from them, the blending of paints, and
 * the painting and measuring of alpha masks. Canvas results are read back through at(), mostly as
 * alpha, since a canvas starts transparent and alpha then equals coverage. Each test builds its
 * own canvases and masks, so the order of the tests doesn't matter.
 */
#include "look/canvas.h"

#include <gtest/gtest.h>

#include <numbers>

namespace bram::look {
namespace {

float coverage_sum(const canvas& c)
{
    float sum = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            sum += c.at(x, y).a;
    return sum;
}

TEST(canvas, filled_circle_covers_its_area_with_soft_edges)
{
    canvas c(64, 64);
    c.fill([](point p) { return sd_circle(p, {32, 32}, 20); }, rgb(255, 0, 0));
    // Summed alpha stands for area: pi * 20 * 20 is about 1257 pixels, and the sum may be off by
    // 8. Hard edges could pass this too, so the partly covered pixels are counted separately
    // below.
    EXPECT_NEAR(coverage_sum(c), std::numbers::pi_v<float> * 400, 400 * 0.02f);
    EXPECT_FLOAT_EQ(c.at(32, 32).a, 1.f);
    EXPECT_FLOAT_EQ(c.at(2, 2).a, 0.f);
    // Pixels the rim crosses are partly covered, all the way round.
    int partial = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            partial += c.at(x, y).a > 0.05f && c.at(x, y).a < 0.95f;
    // The bound is 60 pixels, about half the circumference of 126.
    EXPECT_GT(partial, 2 * 20 * 3 / 2);
}

TEST(canvas, polygons_are_inside_negative_in_either_winding)
{
    std::vector<point> ccw{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::vector<point> cw(ccw.rbegin(), ccw.rend());
    for (const auto* poly : {&ccw, &cw}) {
        EXPECT_FLOAT_EQ(sd_polygon({5, 5}, *poly), -5.f);
        EXPECT_FLOAT_EQ(sd_polygon({13, 5}, *poly), 3.f);
        EXPECT_FLOAT_EQ(sd_polygon({5, -2}, *poly), 2.f);
    }
    // A concave shape: the notch of an L is outside.
    std::vector<point> ell{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    // (7, 7) lies within the L's bounding box but beyond both arms, so a test against the box or
    // the convex hull would call it inside.
    EXPECT_GT(sd_polygon({7, 7}, ell), 0.f);
    EXPECT_LT(sd_polygon({2, 7}, ell), 0.f);
}

TEST(canvas, distances_of_the_primitive_shapes)
{
    // Expected values follow from the geometry. Past the capsule's end, (13, 4) is 5 from (10, 0),
    // less the radius 1 gives 4. A box is given by half its size, so (1, 0) is 2 from the top
    // edge. The rounded corner's arc is centred on (3, 1), sqrt(2) from (4, 2). A ring of width 2
    // reaches 1 to either side of its line.
    struct row {
        const char* what;
        float got;
        float want;
    } rows[] = {
        {"capsule beside the segment", sd_segment({5, 3}, {0, 0}, {10, 0}, 1), 2},
        {"capsule past its end", sd_segment({13, 4}, {0, 0}, {10, 0}, 1), 4},
        {"capsule of a point", sd_segment({3, 4}, {0, 0}, {0, 0}, 1), 4},
        {"box inside", sd_round_box({1, 0}, {0, 0}, {4, 2}, 0), -2},
        {"box beside", sd_round_box({6, 0}, {0, 0}, {4, 2}, 0), 2},
        {"rounded corner", sd_round_box({4, 2}, {0, 0}, {4, 2}, 1), std::sqrt(2.f) - 1},
        {"ring on its line", sd_ring({5, 0}, {0, 0}, 5, 2), -1},
        {"ring's hole", sd_ring({0, 0}, {0, 0}, 5, 2), 4},
        {"polyline bend", sd_polyline({10, 10}, {{0, 0}, {10, 0}, {10, 5}}, 1), 4},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(r.got, r.want, 1e-4f) << r.what;
}

TEST(canvas, paint_over_paint_composes_with_straight_alpha)
{
    canvas c(1, 1);
    c.blend(0, 0, rgb(0, 0, 255), 1);
    c.blend(0, 0, rgb(255, 0, 0, 0.5f), 1);
    paint p = c.at(0, 0);
    EXPECT_NEAR(p.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.b, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(p.a, 1.f);

    // Over transparent, the colour stays whole and only the alpha is partial.
    canvas t(1, 1);
    // Coverage 0.25 of an opaque red must give alpha 0.25 with red still 1; premultiplied storage
    // would read back red as 0.25.
    t.blend(0, 0, rgb(255, 0, 0), 0.25f);
    EXPECT_NEAR(t.at(0, 0).r, 1.f, 0.01f);
    EXPECT_NEAR(t.at(0, 0).a, 0.25f, 0.01f);
}

alpha_mask checker(int w, int h)
{
    alpha_mask m;
    m.width = w;
    m.height = h;
    // Rows go in one after another, so pixel (x, y) is at y * w + x; (0, 0) is clear and (1, 0)
    // solid.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m.alpha.push_back((x + y) % 2 ? 255 : 0);
    return m;
}

TEST(canvas, masks_paint_in_place_and_scaled)
{
    alpha_mask m = checker(4, 4);
    canvas c(8, 8);
    c.fill_mask(m, 2, 3, rgb(0, 255, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_FLOAT_EQ(c.at(2 + x, 3 + y).a, m.at(x, y) / 255.f) << x << "," << y;
    EXPECT_FLOAT_EQ(c.at(0, 0).a, 0.f);

    // At scale one the scaled painter reproduces the mask.
    canvas s(8, 8);
    s.fill_mask_scaled(m, 2, 3, 4, 4, rgb(0, 255, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(s.at(2 + x, 3 + y).a, m.at(x, y) / 255.f, 0.01f);

    // Twice as large, a solid mask fills the doubled box.
    alpha_mask solid;
    solid.width = solid.height = 3;
    solid.alpha.assign(9, 255);
    canvas big(10, 10);
    // The box covers pixels 2 to 7 each way, so (4, 4) is well inside it and (9, 9) beyond it.
    big.fill_mask_scaled(solid, 2, 2, 6, 6, rgb(0, 0, 0));
    EXPECT_FLOAT_EQ(big.at(4, 4).a, 1.f);
    EXPECT_FLOAT_EQ(big.at(0, 0).a, 0.f);
    EXPECT_FLOAT_EQ(big.at(9, 9).a, 0.f);
}

TEST(canvas, ink_box_is_the_tight_box_of_the_marks)
{
    alpha_mask m;
    m.width = 10;
    m.height = 6;
    m.alpha.assign(60, 0);
    EXPECT_TRUE(find_ink(m).empty());
    m.alpha[2 * 10 + 3] = 200;
    m.alpha[4 * 10 + 7] = 200;
    m.alpha[5 * 10 + 9] = 5; // below the threshold: not ink
    // Right and bottom are the last inked column and row, so the width is 7 - 3 + 1 = 5. Counting
    // the faint pixel at (9, 5) would move them to 9 and 5.
    ink_box b = find_ink(m);
    EXPECT_EQ(b.left, 3);
    EXPECT_EQ(b.top, 2);
    EXPECT_EQ(b.right, 7);
    EXPECT_EQ(b.bottom, 4);
    EXPECT_EQ(b.width(), 5);
    EXPECT_EQ(b.height(), 3);
}

}
}
