#include "look/cues.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bram::look {
namespace {

using bram::testing::test_world;

std::string dot(int k) { return "Glyph/Dots/dot_" + std::to_string(k); }

point unit(point d) { return point{d.x, d.y} * (1 / length(d)); }

point at(test_world& t, int k)
{
    vec2 p = t.pos(dot(k));
    return {p.x, p.y};
}

// Traced from dot 1 through dot `lit` on the authored A: where the cue stands
// and which two dots its way runs between. The A's first stroke ends at dot
// 8 and its second starts at dot 9, on top of dot 1.
TEST(cues, the_next_dot_is_cued_with_the_way_the_stroke_goes_on)
{
    struct row {
        int lit;
        int cued;
        int way_from, way_to;
    } rows[] = {
        {1, 1, 1, 2},  // the start: on dot 1, authored lit, where the child begins, towards dot 2
        {4, 5, 5, 6},
        {7, 8, 7, 8},  // the stroke ends at dot 8: the way carries on from dot 7
        {8, 9, 9, 10}, // a new stroke under the lit dot 1: its own way
        {16, 17, 16, 17},
    };
    for (const auto& r : rows) {
        test_world t;
        t.add_content_screens();
        ASSERT_TRUE(t.load("English_1"));
        t.frame();
        t.down_at(dot(1));
        for (int k = 2; k <= r.lit; ++k)
            t.move_to(dot(k));
        t.up();
        ASSERT_EQ(t.alpha(dot(r.lit)), 255) << r.lit;

        auto cues = next_cues(*t.w);
        ASSERT_EQ(cues.size(), 1u) << "after dot " << r.lit;
        const next_cue& c = cues[0];
        EXPECT_NEAR(c.at.x, at(t, r.cued).x, 1e-4) << r.lit;
        EXPECT_NEAR(c.at.y, at(t, r.cued).y, 1e-4) << r.lit;
        EXPECT_GT(c.dot_size, 0.f);
        ASSERT_TRUE(c.has_way) << r.lit;
        point want = unit(at(t, r.way_to) - at(t, r.way_from));
        EXPECT_NEAR(c.way.x, want.x, 1e-3) << r.lit;
        EXPECT_NEAR(c.way.y, want.y, 1e-3) << r.lit;
    }
}

TEST(cues, a_finished_glyph_or_a_hidden_glyph_has_no_cue)
{
    test_world t;
    t.add_content_screens();
    ASSERT_TRUE(t.load("English_1"));
    t.frame();
    t.press("Buttons/Board");
    EXPECT_TRUE(next_cues(*t.w).empty()) << "the dots are hidden with the glyph";
    t.press("Buttons/Glyph");
    ASSERT_EQ(next_cues(*t.w).size(), 1u);

    t.down_at(dot(1));
    for (int k = 2; k <= 17; ++k)
        t.move_to(dot(k));
    t.up();
    EXPECT_TRUE(next_cues(*t.w).empty());
}

}
}
