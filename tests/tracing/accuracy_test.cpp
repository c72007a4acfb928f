// How closely a trace follows the dot path: the distance measure, what the
// meter counts, and what a completion records and shows.
#include "tests/support/test_world.h"
#include "tracing/glyph_path.h"
#include "tracing/letters_all.h"
#include "tracing/trace_accuracy.h"

#include <cmath>

namespace bram::testing {
namespace {

using nlohmann::json;

TEST(path_distance, is_taken_from_the_nearest_segment_in_its_local_half_width)
{
    // A straight stroke 4 units long, 0.2 wide at its start and 0.6 at its end, and a lone dot.
    const path_strokes path = {{{{0, 0}, 0.2f}, {{4, 0}, 0.6f}}, {{{10, 10}, 0.5f}}};
    struct row {
        vec2 p;
        double expected;
        const char* what;
    };
    const row rows[] = {
        {{2, 0}, 0.0, "on the line"},
        {{2, 0.2f}, 0.5, "half a half-width off the middle (0.4 wide there)"},
        {{2, -0.4f}, 1.0, "on the edge of the ink, the other side"},
        {{1, 0.2f}, 2.0 / 3, "where the stroke is narrower (0.3 there) the same offset counts for more"},
        {{-0.4f, 0}, 2.0, "before the start: measured from the start"},
        {{5.2f, 0}, 2.0, "after the end: measured from the end"},
        {{10, 11}, 2.0, "the lone dot of a one-dot stroke"},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(distance_in_half_widths(path, r.p), r.expected, 1e-4) << r.what;
    EXPECT_LT(distance_in_half_widths({}, {0, 0}), 0) << "no path: nothing to measure";
    const path_strokes thin = {{{{0, 0}, 0}, {{1, 0}, 0}}};
    EXPECT_NEAR(distance_in_half_widths(thin, {0.5f, 0.1f}), 0.1 / least_half_width, 1e-3) << "a zero width is the narrowest";
}

TEST(path_distance, walks_the_strokes_in_order)
{
    const path_strokes path = {{{{0, 0}, 0.3f}, {{3, 0}, 0.3f}}, {{{0, 1}, 0.3f}, {{0, 5}, 0.3f}}};
    EXPECT_FLOAT_EQ(path_length(path), 7);
    struct row {
        float along;
        int stroke;
        vec2 at;
    };
    const row rows[] = {{-1, 0, {0, 0}}, {0, 0, {0, 0}}, {1.5f, 0, {1.5f, 0}}, {3, 0, {3, 0}}, {3.5f, 1, {0, 1.5f}},
        {7, 1, {0, 5}}, {99, 1, {0, 5}}};
    for (const auto& r : rows) {
        auto p = position_along(path, r.along);
        EXPECT_EQ(p.stroke, r.stroke) << r.along;
        EXPECT_NEAR(p.at.x, r.at.x, 1e-5) << r.along;
        EXPECT_NEAR(p.at.y, r.at.y, 1e-5) << r.along;
    }
}

// A screen of one straight stroke from (-3, 0) to (3, 0), 0.4 units half-wide.
json straight_stroke_screen()
{
    json dots = json::array();
    json all = json::array();
    for (int k = 0; k < 3; ++k) {
        dots.push_back({{"name", "dot_" + std::to_string(k + 1)}, {"position", {-3 + 3 * k, 0}}});
        all.push_back("Dots/dot_" + std::to_string(k + 1));
    }
    return {{"entities",
        {{{"name", "Main Camera"}, {"position", {0, 0, -10}}, {"components", {{{"class", "camera"}, {"height", 10}}}}},
            {{"name", "Game_Manager"}, {"components", {{{"class", "letters_All"}, {"all", all}}}}},
            {{"name", "Dots"}, {"children", dots}},
            {{"name", "Neat_Sparkle"}, {"active", false}, {"components", {{{"class", "particle_effect"}, {"effect", "neat"}}}}},
            {{"name", "Trace_Path"},
                {"components",
                    {{{"class", "glyph_path"}, {"trail", "Game_Manager"}, {"strokes", {3}}, {"half_widths", {0.4, 0.4, 0.4}}},
                        {{"class", "trace_accuracy"}, {"neat_effect", "Neat_Sparkle"}}}}}}}};
}

class meter : public ::testing::Test {
protected:
    meter()
    {
        t.add_screen("Straight", straight_stroke_screen());
        EXPECT_TRUE(t.load("Straight"));
    }
    trace_accuracy& accuracy() { return *t.e("Trace_Path").get<trace_accuracy>(); }
    // A press that runs from x0 to x1 at height y in steps of a tenth of a unit, then lets go.
    void stroke(float x0, float x1, float y)
    {
        t.down(x0, y);
        for (float x = x0; x < x1; x += 0.1f)
            t.move(x, y);
        t.up();
    }
    test_world t;
};

TEST_F(meter, a_trace_along_the_path_is_measured_in_half_widths)
{
    struct row {
        float offset;
        double expected;
    };
    for (const row r : {row{0, 0}, row{0.2f, 0.5}, row{-0.4f, 1.0}, row{0.8f, 2.0}}) {
        EXPECT_TRUE(t.load("Straight"));
        EXPECT_FALSE(accuracy().mean()) << "nothing measured before the first press";
        stroke(-3, 3, r.offset);
        ASSERT_TRUE(accuracy().mean());
        EXPECT_NEAR(*accuracy().mean(), r.expected, 0.01) << "offset " << r.offset;
    }
}

TEST_F(meter, only_the_finger_down_in_the_glyph_area_on_the_shown_glyph_counts)
{
    stroke(-3, 3, 0);
    const double neat = *accuracy().mean();
    // Not counted: hovering without a press, a press on the edge columns
    // held and dragged in, and anything while the dots' group is hidden.
    for (float x = -3; x < 3; x += 0.5f)
        t.move(x, 3);
    t.down(-6.5f, 3);
    t.move(-2, 3);
    t.frames(10);
    t.up();
    t.e("Dots").set_active(false);
    stroke(-3, 3, 3);
    t.e("Dots").set_active(true);
    EXPECT_DOUBLE_EQ(*accuracy().mean(), neat);
    // Counted: a press far from the path, inside the area.
    stroke(-3, 3, 2);
    EXPECT_GT(*accuracy().mean(), neat + 1);
}

TEST_F(meter, a_neat_trace_shows_the_extra_sparkle_as_the_completion_starts)
{
    struct row {
        float offset;
        bool sparkle;
    };
    for (const row r : {row{0.1f, true}, row{0.38f, true}, row{0.6f, false}}) {
        EXPECT_TRUE(t.load("Straight"));
        stroke(-3, 3, r.offset);
        EXPECT_FALSE(t.e("Neat_Sparkle").active_self()) << "nothing shows while tracing";
        auto a = finish_trace_accuracy(*t.w);
        ASSERT_TRUE(a);
        EXPECT_EQ(t.e("Neat_Sparkle").active_self(), r.sparkle) << "accuracy " << *a;
        EXPECT_EQ(*a <= neat_trace, r.sparkle);
    }
    t.add_screen("Bare", json{{"entities", json::array()}});
    EXPECT_TRUE(t.load("Bare"));
    EXPECT_FALSE(finish_trace_accuracy(*t.w)) << "a screen without a meter measures nothing";
}

// On an authored glyph screen the completion carries the trace's accuracy,
// and only a neat trace adds the sparkle to the celebration.
TEST(glyph_screen_accuracy, the_completion_records_it_and_a_neat_trace_sparkles)
{
    test_world t;
    t.add_content_screens();
    struct row {
        bool wander_first; // a press held far from the path before the trace
        bool neat;
    };
    for (const row r : {row{false, true}, row{true, false}}) {
        ASSERT_TRUE(t.load("Number_1"));
        if (r.wander_first) {
            t.down(-4.5f, -4.5f);
            t.frames(120);
            t.up();
        }
        const auto& dots = t.e("Game_Manager").get<letters_all>()->all;
        for (std::size_t k = 0; k < dots.size(); ++k) {
            const vec3 p = t.w->entities().resolve(dots[k])->world_position();
            t.frame({t.at(k == 0 ? pointer_event::down : pointer_event::move, p.x, p.y)});
        }
        t.up();
        t.wait(0.6);
        ASSERT_TRUE(t.e("Effects").active_self()) << "the glyph was completed";
        const auto& done = t.w->prefs().record().completions();
        ASSERT_FALSE(done.empty());
        ASSERT_TRUE(done.back().accuracy);
        if (r.neat)
            EXPECT_LT(*done.back().accuracy, 0.05);
        else
            EXPECT_GT(*done.back().accuracy, 2.0);
        EXPECT_EQ(t.e("Neat_Sparkle").active_self(), r.neat);
    }
}

}
}
