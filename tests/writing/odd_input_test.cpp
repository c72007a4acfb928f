// Writing the checker may be handed by a broken touch report or a child
// let loose: it gives a verdict and goes on.
#include "tests/writing/writing_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace bram;
using namespace bram::writing;
using namespace bram::writing::testing;

const glyph_template& letter_a() { return glyph("English_1"); }

TEST(odd_input, points_that_are_no_numbers_are_left_out)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto writing = written(sampled(template_lines(letter_a()), 20));
    writing[0].points.insert(writing[0].points.begin() + 3, {{nan, 1}, 0.1f});
    writing[1].points.push_back({{inf, -inf}, 9});
    for (level at : {level::starts, level::write}) {
        EXPECT_TRUE(check_glyph(letter_a(), at, writing).accepted);
        EXPECT_EQ(judge_lift(letter_a(), at, 0, {writing[0]}).outcome, lift_outcome::accepted);
    }
    // A stroke of nothing but such points is no stroke.
    std::vector<child_stroke> broken = writing;
    broken.insert(broken.begin() + 1, child_stroke{{{{nan, nan}, 0}, {{nan, 0}, 1}}});
    broken.push_back(child_stroke{});
    EXPECT_TRUE(check_glyph(letter_a(), level::write, broken).accepted);
    EXPECT_EQ(judge_lift(letter_a(), level::write, 1, {broken[1]}, {writing[0]}).outcome, lift_outcome::undecided);
}

TEST(odd_input, nothing_written_and_an_empty_template)
{
    for (level at : {level::trace, level::starts, level::write}) {
        const verdict v = check_glyph(letter_a(), at, {});
        EXPECT_FALSE(v.accepted);
        ASSERT_EQ(v.findings.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(v.findings[static_cast<std::size_t>(k)].kind, finding_kind::missing);
            EXPECT_EQ(v.findings[static_cast<std::size_t>(k)].stroke, k + 1);
        }
    }
    const glyph_template empty;
    EXPECT_TRUE(check_glyph(empty, level::write, {}).accepted);
    const auto writing = written(template_lines(letter_a()));
    const verdict v = check_glyph(empty, level::write, writing);
    EXPECT_FALSE(v.accepted);
    EXPECT_EQ(v.findings.size(), writing.size());
    const lift_verdict lift = judge_lift(empty, level::write, 0, {writing[0]});
    EXPECT_EQ(lift.outcome, lift_outcome::rejected);
    // Past the end of the glyph every stroke is extra; a count out of range is held to the glyph's.
    const lift_verdict after = judge_lift(letter_a(), level::starts, 99, {writing[0]});
    ASSERT_EQ(after.findings.size(), 1u);
    EXPECT_EQ(after.findings[0].kind, finding_kind::extra);
    EXPECT_EQ(judge_lift(letter_a(), level::starts, -5, {writing[0]}).outcome, lift_outcome::accepted);
}

// Two hundred scribbles over the A: nearly all are extra (a few, chained
// by chance along a stroke of the A, may be read as that stroke, or be a
// poor attempt at one), and the verdict comes.
TEST(odd_input, a_page_of_scribbles)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> at(-4, 4);
    lines scribbles;
    for (int k = 0; k < 200; ++k) {
        const vec2 p{at(rng), at(rng)};
        scribbles.push_back({p, {p.x + 0.8f, p.y + 0.3f}, {p.x, p.y + 0.6f}, {p.x + 0.8f, p.y + 0.9f}});
    }
    for (level l : {level::starts, level::write}) {
        const verdict v = check_glyph(letter_a(), l, written(scribbles));
        EXPECT_FALSE(v.accepted);
        int extra = 0;
        std::string kinds;
        for (const auto& f : v.findings) {
            extra += f.kind == finding_kind::extra;
            if (f.kind != finding_kind::extra)
                kinds += std::string(finding_name(f.kind)) + ":" + std::to_string(f.stroke) + " ";
        }
        EXPECT_GE(extra, 190) << kinds;
    }
}

// Written far too small or too large, the glyph is held at the size limit
// and its strokes miss their lines; the fit says why.
TEST(odd_input, a_glyph_written_out_of_the_size_range)
{
    const glyph_template& a = letter_a();
    for (float scale : {0.25f, 2.5f}) {
        const verdict v = check_glyph(a, level::write, written(transformed(template_lines(a), glyph_centre(a), scale, 0, {})));
        EXPECT_FALSE(v.accepted) << scale;
        ASSERT_TRUE(v.fit.has_value());
        EXPECT_FALSE(v.fit->size_in_range);
        EXPECT_NEAR(v.fit->size, scale, 0.01f);
    }
    for (float scale : {0.5f, 1.5f}) {
        const verdict v = check_glyph(a, level::write, written(transformed(template_lines(a), glyph_centre(a), scale, 0, {})));
        EXPECT_TRUE(v.accepted) << scale;
        EXPECT_TRUE(v.fit->size_in_range);
    }
}

}

namespace {

// Findings name the template stroke and the child's stroke by their places
// in what was given, taps and empty strokes counted.
TEST(findings, name_the_template_stroke_and_the_childs)
{
    const glyph_template& a = glyph("English_1");
    const lines model = sampled(template_lines(a), 20);
    auto tap = written({{{4, 4}}}, 6, 0.02f).front();
    for (level at : {level::starts, level::write}) {
        // The bar first, then the legs: the bar was written too early.
        auto writing = written({model[2], model[0], model[1]});
        writing.insert(writing.begin(), tap);
        verdict v = check_glyph(a, at, writing);
        ASSERT_EQ(v.findings.size(), 1u);
        EXPECT_EQ(v.findings[0].kind, finding_kind::order);
        EXPECT_EQ(v.findings[0].stroke, 3);
        EXPECT_EQ(v.findings[0].written, 2);
        // The second leg backwards, after an empty stroke; a scribble at the end.
        polyline back = model[1];
        std::reverse(back.begin(), back.end());
        writing = written({model[0], back, model[2], {{-1, -4}, {1, -3.5f}, {-1, -3}, {1, -2.5f}}});
        writing.insert(writing.begin() + 1, child_stroke{});
        v = check_glyph(a, at, writing);
        ASSERT_EQ(v.findings.size(), 2u);
        EXPECT_EQ(v.findings[0].kind, finding_kind::direction);
        EXPECT_EQ(v.findings[0].stroke, 2);
        EXPECT_EQ(v.findings[0].written, 3);
        EXPECT_EQ(v.findings[1].kind, finding_kind::extra);
        EXPECT_EQ(v.findings[1].stroke, 0);
        EXPECT_EQ(v.findings[1].written, 5);
        EXPECT_EQ(finding_name(v.findings[1].kind), "extra");
    }
}

}
