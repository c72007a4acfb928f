// The family search on the pairs children mix up: each written on the
// other's screen is told as the glyph it is, and each written on its own
// screen is itself.
#include "tests/writing/writing_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace bram;
using namespace bram::writing;
using namespace bram::writing::testing;

struct mix_up {
    const char* shown;
    const char* written;
};

// b/d, p/q, b/p, 6/9, E/F, ண்/ன் (mei_6, mei_18), n/h, O/Q, circle/oval.
const mix_up mix_ups[] = {
    {"English_Small_2", "English_Small_4"}, {"English_Small_16", "English_Small_17"},
    {"English_Small_2", "English_Small_16"}, {"Number_6", "Number_9"}, {"English_5", "English_6"},
    {"mei_6", "mei_18"}, {"English_Small_14", "English_Small_8"}, {"English_15", "English_17"},
    {"Shape_7", "Shape_8"},
};

TEST(family_search, a_mixed_up_glyph_is_told_as_the_one_written)
{
    for (const auto& m : mix_ups)
        for (const auto& [shown, other] : {std::pair{m.shown, m.written}, std::pair{m.written, m.shown}})
            for (level at : {level::starts, level::write}) {
                SCOPED_TRACE(std::string(shown) + " shown, " + other + " written");
                const glyph_template& t = glyph(shown);
                const auto& family = glyphs().family(t);
                const auto writing = written(jittered(sampled(template_lines(glyph(other)), 30),
                    third_of_half_widths(glyph(other)), 11));
                const family_search found = search_family(family, shown, at, writing);
                EXPECT_EQ(found.best, other);
                EXPECT_TRUE(found.looks_like);
                EXPECT_LT(found.best_distance, found.shown_distance);
                const verdict v = check_glyph(t, at, writing, family);
                EXPECT_FALSE(v.accepted);
                ASSERT_EQ(v.findings.size(), 1u);
                EXPECT_EQ(v.findings[0].kind, finding_kind::looks_like);
                EXPECT_EQ(v.findings[0].looks_like, other);

                // Its own screen takes it.
                const family_search own = search_family(family, other, at, writing);
                EXPECT_EQ(own.best, other);
                EXPECT_FALSE(own.looks_like);
                EXPECT_TRUE(check_glyph(glyph(other), at, writing, family).accepted);
            }
}

// A poor writing of the shown glyph is poor, not another glyph: the family's
// nearest must itself accept it before it is named.
TEST(family_search, a_scribble_is_no_glyph_of_the_family)
{
    const glyph_template& t = glyph("English_Small_2");
    const std::vector<child_stroke> scribble =
        written({{{-2, -2}, {2, 2}, {-2, 2}, {2, -2}, {-2, 0}, {2, 0}}});
    const family_search found = search_family(glyphs().family(t), t.screen, level::write, scribble);
    EXPECT_FALSE(found.looks_like);
    const verdict v = check_glyph(t, level::write, scribble, glyphs().family(t));
    EXPECT_FALSE(v.accepted);
    for (const auto& f : v.findings)
        EXPECT_NE(f.kind, finding_kind::looks_like);
    // Nothing to search in gives nothing.
    const family_search none = search_family({}, t.screen, level::write, scribble);
    EXPECT_TRUE(none.best.empty());
    EXPECT_FALSE(none.looks_like);
}

}
