// The answers to a trace that goes wrong, on the authored A (strokes 1-8,
// 9-15, 16-17) and on the Tamil rows that mark dots done: the finger's line,
// the bounce of the next dot, the stroke shown again, the cue on the real
// next dot; and that none of it touches a dot.
#include "engine/builtins.h"
#include "tests/support/test_world.h"
#include "tracing/glyph_tracer.h"
#include "tracing/next_move.h"
#include "tracing/show_me.h"
#include "tracing/trace_controller.h"
#include "tracing/trace_guide.h"

#include <fstream>
#include <sstream>

namespace bram::testing {
namespace {

std::string dot(int k) { return "Glyph/Dots/dot_" + std::to_string(k); }

// Inside the glyph area, well away from every dot of the A.
constexpr float empty_x = 4.0f;
constexpr float empty_y = 3.0f;

// No cue of the next move is drawn: its dot is hidden.
bool next_cues_empty(test_world& t)
{
    const auto* cue = t.e("Glyph/Guide").get<move_cue>();
    const entity* d = t.w->entities().resolve(cue->dot);
    return !d || !d->active_in_hierarchy();
}

struct glyph_screen {
    explicit glyph_screen(const std::string& screen)
    {
        t.add_content_screens();
        loaded = t.load(screen);
        t.frame();
    }
    trace_guide& guide() { return *t.e("Glyph/Guide").get<trace_guide>(); }
    move_cue& cue() { return *t.e("Glyph/Guide").get<move_cue>(); }
    line_renderer& finger() { return *t.e("Glyph/Guide/Finger").get<line_renderer>(); }
    show_me& demo() { return *t.e("Show_Me").get<show_me>(); }
    // Dots from..to in one press.
    void trace(int from, int to)
    {
        t.down_at(dot(from));
        for (int k = from + 1; k <= to; ++k)
            t.move_to(dot(k));
        t.up();
    }
    void tap_empty()
    {
        t.down(empty_x, empty_y);
        t.move(empty_x + 0.3f, empty_y - 0.2f);
        t.up();
    }
    std::string cued() { return t.w->entities().resolve(cue().dot) ? t.w->entities().resolve(cue().dot)->name() : ""; }

    test_world t;
    bool loaded = false;
};

TEST(trace_guide, the_finger_leaves_its_own_line_while_pressed_in_the_glyph_area)
{
    glyph_screen s("English_1");
    ASSERT_TRUE(s.loaded);
    s.t.down(empty_x, empty_y);
    for (int i = 1; i <= 5; ++i)
        s.t.move(empty_x - 0.2f * static_cast<float>(i), empty_y - 0.3f * static_cast<float>(i));
    ASSERT_EQ(s.finger().positions.size(), 6u) << "one point a frame the finger moved";
    EXPECT_NEAR(s.finger().positions.back().x, empty_x - 1.0f, 1e-3);
    EXPECT_NEAR(s.finger().positions.back().y, empty_y - 1.5f, 1e-3);
    s.t.move(empty_x - 1.01f, empty_y - 1.5f);
    EXPECT_EQ(s.finger().positions.size(), 6u) << "a finger that rests adds nothing";
    s.t.up();
    EXPECT_TRUE(s.finger().positions.empty()) << "the line goes with the finger";

    s.t.press("Buttons/Caption_On");
    EXPECT_TRUE(s.finger().positions.empty()) << "a press on a button is no trace";
}

TEST(trace_guide, a_press_away_from_the_next_dot_bounces_it_and_one_on_it_does_not)
{
    struct press_case {
        const char* what;
        int traced;    // dots lit before, in one press from dot 1 (1: none)
        int on_dot;    // the press lands on this dot; 0: on nothing
        bool bounces;
    } const cases[] = {
        {"on dot 1, where the child begins", 1, 1, false},
        {"on dot 2, the next dot", 1, 2, false},
        {"on nothing at the start", 1, 0, true},
        {"on the next dot mid-stroke", 4, 5, false},
        {"on a dot already lit", 4, 3, true},
        {"on nothing mid-stroke", 4, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        glyph_screen s("English_1");
        ASSERT_TRUE(s.loaded);
        if (c.traced > 1)
            s.trace(1, c.traced);
        if (c.on_dot)
            s.t.down_at(dot(c.on_dot));
        else
            s.t.down(empty_x, empty_y);
        EXPECT_EQ(s.cue().bounce > 0, c.bounces);
        s.t.up();
        if (c.bounces) {
            s.t.wait(0.7);
            EXPECT_EQ(s.cue().bounce, 0.f) << "the bounce runs out";
        }
    }
}

TEST(trace_guide, two_presses_in_a_row_that_light_nothing_show_the_current_stroke_again)
{
    glyph_screen s("English_1");
    ASSERT_TRUE(s.loaded);
    s.trace(1, 8);
    s.t.down_at(dot(9));
    s.t.up(); // the second stroke is begun

    s.tap_empty();
    EXPECT_FALSE(s.demo().playing()) << "one empty press may be a slip";
    s.t.down_at(dot(10));
    s.t.up();
    s.tap_empty();
    EXPECT_FALSE(s.demo().playing()) << "a press that lit a dot comes between";
    s.tap_empty();
    ASSERT_TRUE(s.demo().playing());
    EXPECT_EQ(s.demo().stroke(), 2) << "the stroke of the next dot, alone";
    EXPECT_FALSE(s.t.e("Show_Me/Starts").active_self()) << "without the other strokes' start marks";
    EXPECT_EQ(s.guide().replays(), 1);

    // It plays that stroke to its end and goes; the first stroke's line stays empty.
    for (int i = 0; i < 600 && s.demo().playing(); ++i) {
        s.t.frame();
        EXPECT_TRUE(s.t.e("Glyph/Demo/Stroke_1").get<line_renderer>()->positions.empty());
    }
    EXPECT_FALSE(s.demo().playing());
}

TEST(trace_guide, touching_four_seconds_without_a_dot_lit_shows_the_stroke_and_the_held_touch_lets_it_play)
{
    glyph_screen s("English_1");
    ASSERT_TRUE(s.loaded);
    s.t.down(empty_x, empty_y);
    for (int i = 0; i < 3 * 60; ++i)
        s.t.move(empty_x - 0.001f * static_cast<float>(i % 2), empty_y);
    EXPECT_FALSE(s.demo().playing());
    for (int i = 0; i < 61 && !s.demo().playing(); ++i)
        s.t.move(empty_x, empty_y);
    ASSERT_TRUE(s.demo().playing()) << "after 4 s of touching";
    EXPECT_EQ(s.demo().stroke(), 1);
    s.t.wait(0.5);
    EXPECT_TRUE(s.demo().playing()) << "the touch held as it began does not end it";
    s.t.up();
    s.t.down(empty_x, empty_y);
    EXPECT_FALSE(s.demo().playing()) << "the next press ends it";
}

// At the levels Starts and Write the dots are hidden and the writing has its
// own ink and answers: the guide draws nothing and shows no stroke again.
TEST(trace_guide, at_the_levels_without_dots_the_guide_keeps_still)
{
    for (const char* level : {"Buttons/Level_Starts", "Buttons/Level_Write"}) {
        SCOPED_TRACE(level);
        glyph_screen s("English_1");
        ASSERT_TRUE(s.loaded);
        s.t.press(level);
        s.t.frame();
        s.t.down(empty_x, empty_y);
        s.t.move(empty_x - 0.5f, empty_y - 0.5f);
        EXPECT_TRUE(s.finger().positions.empty());
        EXPECT_EQ(s.cue().bounce, 0.f);
        s.t.up();
        s.tap_empty();
        s.t.frame();
        EXPECT_EQ(s.guide().replays(), 0);
        EXPECT_TRUE(next_cues_empty(s.t));
    }
}

// The answers only draw: the same touches on the A with and without them
// leave every dot, the touch flag and the completion the same.
TEST(trace_guide, the_answers_change_no_dot)
{
    auto play = [](test_world& t) {
        auto empty = [&] {
            t.down(empty_x, empty_y);
            t.move(empty_x - 0.5f, empty_y);
            t.up();
        };
        t.frame();
        empty();
        empty(); // the stroke is shown again
        t.down_at(dot(1));
        for (int k = 2; k <= 5; ++k)
            t.move_to(dot(k));
        t.move(empty_x, empty_y);
        t.wait(4.5); // touching without a dot lit
        t.move_to(dot(6));
        t.up();
        t.down(empty_x, empty_y); // a miss
        t.up();
        t.down_at(dot(7));
        for (int k = 8; k <= 17; ++k)
            t.move_to(dot(k));
        t.up();
        t.wait(0.6);
    };
    auto snapshot = [](test_world& t) {
        std::ostringstream out;
        for (int k = 1; k <= 17; ++k) {
            entity& d = t.e(dot(k));
            auto* tracer = d.find_component("english_1_init");
            out << k << ":" << t.alpha(dot(k)) << "," << t.collider_on(dot(k)) << "," << d.active_self() << ","
                << d.child(0).active_self() << "," << (tracer && dynamic_cast<glyph_tracer*>(tracer)->enabled) << " ";
        }
        out << "effects " << t.e("Effects").active_self();
        out << " touch " << dynamic_cast<trace_controller*>(t.e("Game_Manager").find_component("english_cmn"))->touch_enabled;
        return out.str();
    };

    test_world with;
    with.add_content_screens();
    ASSERT_TRUE(with.load("English_1"));
    play(with);
    ASSERT_GE(with.e("Glyph/Guide").get<trace_guide>()->replays(), 2) << "both replays ran";

    std::ifstream file(std::string(BRAM_CONTENT_DIR) + "/screens/English_1.json");
    auto doc = nlohmann::json::parse(file);
    for (auto& e : doc["entities"])
        if (e["name"] == "Glyph") {
            auto& kids = e["children"];
            for (auto it = kids.begin(); it != kids.end();)
                it = (*it)["name"] == "Guide" ? kids.erase(it) : it + 1;
        }
    test_world without;
    without.add_screen("English_1", doc);
    ASSERT_TRUE(without.load("English_1"));
    ASSERT_EQ(without.w->entities().find_by_name("Guide"), nullptr);
    play(without);

    EXPECT_EQ(snapshot(with), snapshot(without));
}

// Where the cue stands on the real layouts: dot 1 before the first stroke,
// the dot after one a script marks done, a dot made opaque but not done,
// and nowhere on a finished glyph.
TEST(trace_guide, the_cue_stands_on_the_dot_to_trace_next)
{
    struct cue_case {
        const char* screen;
        std::vector<std::pair<int, int>> presses; // strokes traced, one press each
        int cued;                                 // 0: no cue
        int way_to;                               // the dot the arrow points at; 0: none
    } const cases[] = {
        {"English_1", {}, 1, 2},
        {"English_1", {{1, 4}}, 5, 6},
        {"English_1", {{1, 8}, {9, 15}, {16, 17}}, 0, 0},
        {"Tamil_6", {{1, 27}}, 29, 30},  // dot 28 is marked done at 27
        {"Tamil_12", {{1, 22}, {23, 30}, {31, 38}}, 40, 41}, // dot 39 is marked done at 38
        {"Tamil_1", {{1, 39}}, 40, 41},  // dot 40 shows opaque at 39 but is still to trace
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " cued " + std::to_string(c.cued));
        glyph_screen s(c.screen);
        ASSERT_TRUE(s.loaded);
        for (auto [from, to] : c.presses)
            s.trace(from, to);
        if (c.cued == 0) {
            EXPECT_EQ(s.cue().dot, entity_handle{});
            continue;
        }
        EXPECT_EQ(s.cued(), "dot_" + std::to_string(c.cued));
        vec2 from = s.t.pos(dot(c.cued)), to = s.t.pos(dot(c.way_to));
        float len = std::hypot(to.x - from.x, to.y - from.y);
        EXPECT_NEAR(s.cue().way.x, (to.x - from.x) / len, 1e-3);
        EXPECT_NEAR(s.cue().way.y, (to.y - from.y) / len, 1e-3);
    }
}

TEST(next_move, the_next_dot_and_its_cue_from_the_done_flags)
{
    struct row {
        const char* what;
        std::vector<bool> done;
        std::vector<int> strokes;
        next_move want;
    } const rows[] = {
        {"the start: dot 1 authored done", {true, false, false, false}, {4}, {2, 1, 1, 1, 2}},
        {"mid-stroke", {true, true, false, false}, {4}, {3, 3, 1, 3, 4}},
        {"a stroke's last dot: the arrow carries on", {true, true, true, false, false}, {4, 1}, {4, 4, 1, 3, 4}},
        {"a stroke of one dot: no arrow", {true, true, true, true, false}, {4, 1}, {5, 5, 2, 0, 0}},
        {"a new stroke's first dot", {true, true, true, false, false}, {3, 2}, {4, 4, 2, 4, 5}},
        {"a dot marked done is passed over", {true, true, true, false, false}, {2, 3}, {4, 4, 2, 4, 5}},
        {"every dot done", {true, true, true}, {3}, {0, 0, 0, 0, 0}},
        {"no strokes given: one stroke", {true, true, false}, {}, {3, 3, 1, 2, 3}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const next_move m = find_next_move(r.done, r.strokes);
        EXPECT_EQ(m.dot, r.want.dot);
        EXPECT_EQ(m.cue, r.want.cue);
        EXPECT_EQ(m.stroke, r.want.stroke);
        EXPECT_EQ(m.way_from, r.want.way_from);
        EXPECT_EQ(m.way_to, r.want.way_to);
    }
}

TEST(next_pulse, the_next_button_pulses_from_the_completion_until_it_is_pressed)
{
    glyph_screen s("English_1");
    ASSERT_TRUE(s.loaded);
    pulse& beat = *s.t.e("Buttons/Next").get<pulse>();
    s.trace(1, 8);
    s.trace(9, 15);
    s.trace(16, 17);
    s.t.frame();
    EXPECT_FALSE(beat.on) << "not before the completion effect";
    s.t.wait(0.5);
    EXPECT_TRUE(beat.on);
    s.t.down(empty_x, empty_y);
    s.t.up();
    EXPECT_TRUE(beat.on) << "a press elsewhere leaves it";
    s.t.down_at("Buttons/Next");
    EXPECT_FALSE(beat.on) << "pressed";

    glyph_screen last("English_26");
    ASSERT_TRUE(last.loaded);
    EXPECT_EQ(last.t.e("Buttons/Next").get<pulse>(), nullptr) << "at the family's end Next leads nowhere";
}

TEST(glyph_stars, the_stars_earned_show_beside_the_glyph_and_grow_with_a_completion)
{
    struct stars_case {
        int completions;
        const char* picture; // after one more completion on the screen
        bool shown_before;
    } const cases[] = {{0, "stars:1", false}, {2, "stars:2", true}, {9, "stars:3", true}, {12, "stars:3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completions);
        test_world t;
        t.add_content_screens();
        for (int i = 0; i < c.completions; ++i)
            t.prefs.record().add_completion("English_1");
        ASSERT_TRUE(t.load("English_1"));
        t.frame();
        auto& stars = *t.e("Glyph/Stars").get<sprite_renderer>();
        EXPECT_EQ(stars.enabled, c.shown_before);
        t.prefs.record().add_completion("English_1");
        t.frame();
        EXPECT_TRUE(stars.enabled);
        EXPECT_EQ(stars.picture.text(), c.picture);
    }
}

}
}
