// The printed strokes of the Tamil letters are wide enough for a finger to
// follow: measured on the picture each screen draws, at every dot along the
// path, the stroke is at least 0.6 world units across (the capital A's are
// about 0.8). Thin letters are drawn heavier ("heavier" in the geometry) at
// the plain letter's size; ஔ gets as much as its dense dots' touch areas
// still let a trace off the path by nine tenths of the half-width light
// every dot, which still reaches 0.6. The one letter left thin is listed
// with its reason.
#include "engine/builtins.h"
#include "glyphs/glyph_tables.h"
#include "tests/support/test_world.h"
#include "tools/content/glyph_checks.h"
#include "tools/content/screen_ink.h"

#include <cstdio>
#include <string>
#include <vector>

namespace bram::testing {
namespace {

constexpr float least_stroke = 0.6f;

// Where the layout does not allow it, and why. Each is still thinner, so the
// table stays true.
struct thin_letter {
    const char* screen;
    const char* why;
};
constexpr thin_letter thin_letters[] = {
    {"Tamil_6",
        "the stroke checker of the levels Starts and Write allows distances in printed half-widths: any heavier "
        "ஊ and writing it without its short second leg (dots 45 to 47) passes as the whole letter"},
};

TEST(tamil_strokes, every_printed_stroke_is_at_least_six_tenths_of_a_unit_wide)
{
    std::vector<std::string> screens;
    for (const auto& r : tamil_vowel_rows())
        screens.emplace_back(r.screen);
    for (const auto& r : tamil_consonant_rows())
        screens.emplace_back(r.screen);
    ASSERT_EQ(screens.size(), 31u);
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen);
        test_world t;
        t.add_content_screens();
        ASSERT_TRUE(t.load(screen));
        const auto depth = content::measure_depth(content::render_screen_ink(*t.w, content::fine_px_per_unit));
        std::string thin;
        float least = 100;
        for (entity* d : content::trail_dots(*t.w)) {
            const vec3 p = d->world_position();
            // The stroke's width by the dot: the widest it is within a quarter
            // unit, which reaches past a dot near the stroke's rounded end.
            const float width = depth.stroke_width({p.x, p.y}, 0.25f);
            least = std::min(least, width);
            if (width < least_stroke) {
                char s[64];
                std::snprintf(s, sizeof s, " %s %.3f", d->name().c_str(), static_cast<double>(width));
                thin += s;
            }
        }
        const thin_letter* known = nullptr;
        for (const auto& k : thin_letters)
            known = screen == k.screen ? &k : known;
        if (known)
            EXPECT_FALSE(thin.empty()) << "no longer thin: take it out of the table (" << known->why << ")";
        else
            EXPECT_TRUE(thin.empty()) << "strokes thinner than " << least_stroke << " at" << thin;
        EXPECT_LT(least, 3.0f) << "the picture was measured";
    }
}

}
}
