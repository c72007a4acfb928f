// Every glyph class on a fixture screen of its own, and the behaviours that
// set each family's scripts apart.
#include "engine/builtins.h"
#include "glyphs/glyph_tables.h"
#include "tests/support/test_world.h"
#include "tests/support/trace_fixture.h"
#include "tracing/glyph_tracer.h"

#include <regex>

namespace bram::testing {
namespace {

// Loads a one-glyph fixture screen into a fresh test world and plays the finger on it, so that
// state left by one glyph or family case can't reach the next. The row is kept by reference and
// must outlive the screen; the tests pass rows taken from the glyph table.
class glyph_screen {
public:
    // With dots at 0 the trail has the row's own F entries; a larger number makes it longer, as
    // the mei cases need. A failed load only leaves loaded false, because a constructor can't
    // carry a gtest ASSERT.
    explicit glyph_screen(const glyph_row& row, int dots = 0) : m_row(row)
    {
        fixture_options o;
        o.dots = dots;
        t.add_screen(std::string(row.screen), trace_fixture(row, o));
        loaded = t.load(std::string(row.screen));
    }
    // Lifts the finger and presses directly on dot k.
    void touch(int k)
    {
        // The finger comes up first so that each dot gets a press of its own and not a drag from
        // the dot before.
        t.up();
        t.down_at(dot(k));
    }
    void touch_through(int last)
    {
        // Starts at dot 1 each time and checks nothing on the way; callers test lit() on the last
        // dot afterwards.
        for (int k = 1; k <= last; ++k)
            touch(k);
    }
    // A dot counts as lit when the row's own tracer class sits on it enabled, its alpha is 255 and
    // its collider is off. Alpha alone would not do: Tamil_1's dot 40 is at 255 before its turn.
    bool lit(int k)
    {
        auto* c = dynamic_cast<glyph_tracer*>(t.e(dot(k)).find_component(m_row.class_name));
        return c && c->enabled && t.alpha(dot(k)) == 255 && !t.collider_on(dot(k));
    }
    test_world t;
    bool loaded = false;

private:
    const glyph_row& m_row;
};

TEST(glyph_walk, every_glyph_lights_dot_by_dot_and_completes_once)
{
    // Failures allowed while walking: script steps naming entries at or past
    // F, which do not exist when the trail holds exactly the F dots. Dot 1's
    // gate and the preview running off the end log nothing.
    const std::regex missing(R"(trail entry (-?\d+) does not exist \(the trail holds (\d+)\))");
    for (const auto& row : all_glyph_rows()) {
        SCOPED_TRACE(std::string(row.class_name));
        glyph_screen s(row);
        ASSERT_TRUE(s.loaded);
        std::size_t scheduled = 0;
        for (int k = 1; k <= row.final_dot; ++k) {
            // Checked before the touch, since some dots start hidden and an earlier dot has to
            // show them, as B's dot 14 does for 15 to 17.
            ASSERT_TRUE(s.t.e(dot(k)).active_in_hierarchy()) << "dot " << k << " is still hidden when its turn comes";
            s.touch(k);
            if (k > 1) {
                ASSERT_TRUE(s.lit(k)) << "dot " << k;
            }
            // Sampled after each touch and before any waiting. Dots below F must add 0, so a total
            // of 1 means the last dot alone scheduled one call.
            scheduled += s.t.w->scheduler().pending_calls();
            if (k < row.final_dot) {
                EXPECT_EQ(s.t.w->scheduler().pending_calls(), 0u) << "dot " << k << " scheduled the completion";
            }
        }
        EXPECT_EQ(scheduled, 1u);
        // The completion is a scheduled call, so Effects is looked at after time has been let run.
        s.t.wait(0.5);
        EXPECT_TRUE(s.t.e("Effects").active_self());
        for (const auto& line : s.t.log.lines()) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(line, m, missing)) << line;
            // The pattern admits a minus sign so that a negative entry is read as a number and
            // fails the comparison with F.
            int entry = std::stoi(m[1]);
            EXPECT_GE(entry, row.final_dot) << line;
        }
    }
}

// What one dot should look like after the tracing. Alpha 0 with active 1 is a dot that is present
// but transparent, unlike active 0, a hidden one; 0 is a real value in both fields, hence -1 for
// unchecked.
struct check {
    int dot;
    int alpha; // -1: not checked
    int active; // -1: not checked, 0 or 1
};

struct family_case {
    const char* what;
    const char* glyph;
    int dots;      // trail length; 0 for F
    int traced_to; // dots 1..traced_to touched in order
    std::vector<check> then;
};

// Trail length can change what the same touch does: after mei_1's dot 20, dot 21 stands at 70 with
// F entries, but at 100 with a trail of 24.
const family_case family_cases[] = {
    {"A after dot 7: only dot 8 previewed", "english_1_init", 0, 7, {{8, 100, 1}, {9, 0, 1}, {10, 0, 1}}},
    {"A after dot 8: the next stroke appears", "english_1_init", 0, 8, {{9, 100, 1}, {10, 70, 1}, {11, 50, 1}}},
    {"B before dot 14: dots 15 to 17 hidden", "english_2_init", 0, 13, {{15, -1, 0}, {16, -1, 0}, {17, -1, 0}}},
    {"B dot 14 shows and previews them", "english_2_init", 0, 14, {{15, 100, 1}, {16, 70, 1}, {17, 50, 1}}},
    {"I dot 7 shows dot 9 at 70", "english_9_init", 0, 7, {{9, 70, 1}, {12, -1, 0}}},
    {"M dot 6: dot 8 active but transparent", "english_13_init", 0, 6, {{8, 0, 1}, {7, 100, 1}}},
    {"N dot 13: dot 15 active but transparent", "english_14_init", 0, 13, {{15, 0, 1}, {14, 100, 1}}},
    {"small i dot 5 names entry 7 and stops", "english_small_9_init", 0, 5, {{6, 70, 1}, {7, 0, 1}}},
    {"small j dot 10 names entry 12 and stops", "english_small_10_init", 0, 10, {{11, 70, 1}, {12, 0, 1}}},
    {"small p dot 7 shows dots 9 and 19", "english_small_16_init", 0, 7, {{9, 0, 1}, {19, -1, 1}, {8, 100, 1}}},
    {"number 4 dot 13 shows dot 15 before its trail", "numbers_4_Init", 0, 13, {{14, 100, 1}, {15, 70, 1}, {16, 50, 1}}},
    {"Shape_1 dot 4", "shape_1_Init", 0, 4, {{5, 100, 1}, {6, 70, 1}, {7, 0, 1}}},
    {"Shape_1 dot 5", "shape_1_Init", 0, 5, {{6, 100, 1}, {7, 0, 1}, {8, 0, 1}}},
    {"Shape_1 dot 6", "shape_1_Init", 0, 6, {{7, 100, 1}, {8, 70, 1}, {9, 50, 1}}},
    {"Shape_9 dot 11: only dot 12 previewed", "shape_9_Init", 0, 11, {{12, 100, 1}, {13, 0, 1}, {14, 0, 1}}},
    {"Tamil_1 dot 39 ends at 255", "Init", 0, 39, {{40, 255, 1}, {41, 70, 1}, {42, 50, 1}}},
    {"aytham dot 7 hides the next stroke", "tamil_13_init", 0, 7, {{8, 100, 1}, {9, 0, 1}, {10, 0, 1}}},
    {"aytham dot 8 shows it", "tamil_13_init", 0, 8, {{9, 100, 1}, {10, 70, 1}, {11, 50, 1}}},
    {"mei_1, F entries: dot 20 stops before its trail", "mei_1_Init", 0, 20, {{21, 70, 1}, {22, 0, 1}}},
    {"mei_1, F entries: dot 21 previews the pulli", "mei_1_Init", 0, 21, {{22, 100, 1}}},
    {"mei_1, longer trail: dot 20 hides the pulli after the trail", "mei_1_Init", 24, 20, {{21, 100, 1}, {22, 0, 1}, {23, 0, 1}}},
    {"mei_3, longer trail: dot 19 hides entry F only", "mei_3_Init", 23, 19, {{20, 100, 1}, {21, 70, 1}, {22, 0, 1}}},
    {"mei_2 previews its pulli", "mei_2_Init", 0, 18, {{19, 100, 1}, {20, 70, 1}}},
};

TEST(glyph_families, each_family_shows_its_own_stroke_behaviour)
{
    for (const auto& c : family_cases) {
        SCOPED_TRACE(c.what);
        // The lookup is dereferenced unchecked, so each case must name a glyph in the table, in
        // its exact spelling and case.
        glyph_screen s(*find_glyph_row(c.glyph), c.dots);
        ASSERT_TRUE(s.loaded);
        s.touch_through(c.traced_to);
        // If the last touch did not take, the alphas below would describe an earlier dot's
        // previews, so the test stops here.
        ASSERT_TRUE(s.lit(c.traced_to));
        for (const auto& x : c.then) {
            if (x.alpha >= 0) {
                EXPECT_EQ(s.t.alpha(dot(x.dot)), x.alpha) << "alpha of dot " << x.dot;
            }
            if (x.active >= 0) {
                EXPECT_EQ(s.t.e(dot(x.dot)).active_self(), x.active == 1) << "dot " << x.dot << " active";
            }
        }
    }
}

TEST(glyph_families, the_capital_i_switches_off_dot_1_at_dot_7)
{
    glyph_screen s(*find_glyph_row("english_9_init"));
    // The collider is still on after dot 6, which pins the change to dot 7 itself.
    s.touch_through(6);
    EXPECT_TRUE(s.t.collider_on(dot(1)));
    s.touch(7);
    EXPECT_FALSE(s.t.collider_on(dot(1)));
}

}
}
