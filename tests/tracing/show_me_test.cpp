// The "show me" demonstration: it draws and leaves the tracing state as it
// was, on every glyph screen; a touch ends it and counts as usual; it plays
// on its own only at a first visit left untouched for a second.
#include "engine/dump.h"
#include "glyphs/glyph_tables.h"
#include "tests/support/test_world.h"
#include "tests/support/trace_fixture.h"
#include "tracing/show_me.h"

namespace bram::testing {
namespace {

using nlohmann::json;

// What the tracing depends on, from a dump: every dot's activity, tint,
// collider and fields, the controller's and trail's fields, the
// preferences and the log.
json tracing_state(const world& w)
{
    const json d = dump_world(w);
    json out = json::object();
    for (const auto& e : d["entities"]) {
        const std::string path = e["path"];
        if (path.starts_with("Glyph/Dots/") || path == "Game_Manager")
            out[path] = {e["active"], e["tint"], e["collider"], e["components"]};
    }
    out["prefs"] = d["prefs"];
    // The log's lines without their frame numbers: a trace begun later logs the same.
    json log = json::array();
    for (const auto& line : d["log"]) {
        std::string text = line;
        if (text.starts_with("[frame "))
            text = text.substr(text.find(']') + 1);
        log.push_back(text);
    }
    out["log"] = log;
    return out;
}

json show_me_fields(const world& w)
{
    const json d = dump_world(w);
    for (const auto& e : d["entities"])
        if (e["path"] == "Show_Me")
            for (const auto& c : e["components"])
                if (c["class"] == "show_me")
                    return c["fields"];
    return nullptr;
}

class demonstration : public ::testing::Test {
protected:
    demonstration() { t.add_content_screens(); }
    void open(const std::string& screen, bool opened_before = true)
    {
        t.log.clear();
        if (opened_before)
            t.w->prefs().record().note_opened(screen);
        ASSERT_TRUE(t.load(screen)) << screen;
    }
    show_me& player() { return *t.e("Show_Me").get<show_me>(); }
    void play() { t.w->call_operation(player(), "play"); }
    test_world t;
};

TEST_F(demonstration, on_every_glyph_screen_it_moves_along_the_strokes_and_leaves_the_tracing_as_it_was)
{
    for (const auto& row : all_glyph_rows()) {
        const std::string screen(row.screen);
        SCOPED_TRACE(screen);
        open(screen);
        // A trace begun before the demonstration, so that lit dots and the way ahead are part of the state.
        t.down_at(dot(1));
        t.move_to(dot(2));
        t.up();
        const json before = tracing_state(*t.w);
        play();
        ASSERT_TRUE(player().playing());
        EXPECT_TRUE(t.e("Show_Me/Tip").active_self());
        EXPECT_TRUE(t.e("Show_Me/Starts").active_self());
        float last = -1;
        int frames = 0;
        bool moved = false;
        while (player().playing() && frames < 60 * 120) {
            t.frame();
            ++frames;
            if (!player().playing())
                break;
            moved = moved || player().progress() > last;
            EXPECT_GE(player().progress(), last);
            last = player().progress();
            if (frames == 30) {
                const json f = show_me_fields(*t.w);
                EXPECT_EQ(f["playing"], true);
                EXPECT_GT(f["progress"].get<double>(), 0);
            }
        }
        EXPECT_TRUE(moved);
        EXPECT_FALSE(player().playing()) << "it ends on its own";
        EXPECT_FALSE(t.e("Show_Me/Tip").active_self());
        EXPECT_TRUE(t.e("Glyph/Demo/Stroke_1").get<line_renderer>()->positions.empty()) << "the trace is taken away";
        // At 4 units a second, and the whole trace held a little at the end.
        const double length = show_me_fields(*t.w)["length"].get<double>();
        EXPECT_NEAR(frames / 60.0, length / 4 + 0.6, 0.05);
        EXPECT_EQ(tracing_state(*t.w), before);
    }
}

TEST_F(demonstration, leaves_a_trace_stroke_by_stroke_with_the_tip_at_its_end)
{
    open("English_2"); // B: three strokes
    play();
    t.wait(1.0);
    const auto& first = t.e("Glyph/Demo/Stroke_1").get<line_renderer>()->positions;
    ASSERT_GE(first.size(), 2u);
    EXPECT_TRUE(t.e("Glyph/Demo/Stroke_2").get<line_renderer>()->positions.empty()) << "the second stroke waits";
    const vec3 start = t.e("Glyph/Dots/dot_1").world_position();
    EXPECT_NEAR(first.front().x, start.x, 1e-4);
    EXPECT_NEAR(first.front().y, start.y, 1e-4);
    const vec3 tip = t.e("Show_Me/Tip").world_position();
    EXPECT_NEAR(tip.x, first.back().x, 1e-4);
    EXPECT_NEAR(tip.y, first.back().y, 1e-4);
    // Every stroke's start is marked on its first dot.
    const auto& strokes = t.e("Trace_Path").get<glyph_path>()->strokes;
    int first_dot = 1;
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        const vec3 mark = t.e("Show_Me/Starts/Start_" + std::to_string(k + 1)).world_position();
        const vec3 d = t.e(dot(first_dot)).world_position();
        EXPECT_NEAR(mark.x, d.x, 1e-3) << k;
        EXPECT_NEAR(mark.y, d.y, 1e-3) << k;
        first_dot += strokes[k];
    }
    t.wait(3.0);
    EXPECT_FALSE(t.e("Glyph/Demo/Stroke_2").get<line_renderer>()->positions.empty()) << "later strokes follow";
}

TEST_F(demonstration, a_touch_ends_it_at_once_and_is_handled_as_a_normal_touch)
{
    // The same trace with and without a demonstration running when it begins.
    json states[2];
    for (int with_demo = 0; with_demo < 2; ++with_demo) {
        open("Number_4");
        if (with_demo) {
            play();
            t.wait(0.5);
            ASSERT_TRUE(player().playing());
        }
        t.down_at(dot(1));
        EXPECT_FALSE(player().playing()) << "ended in the frame of the press";
        EXPECT_FALSE(t.e("Show_Me/Tip").active_self());
        t.move_to(dot(2));
        t.move_to(dot(3));
        EXPECT_EQ(t.alpha(dot(3)), 255) << "the touch lit the dots";
        t.up();
        states[with_demo] = tracing_state(*t.w);
    }
    EXPECT_EQ(states[0], states[1]);
}

TEST_F(demonstration, plays_on_its_own_only_at_a_first_visit_left_untouched_for_a_second)
{
    struct row {
        const char* what;
        bool opened_before;
        bool touch_first;
        bool plays;
    };
    const row rows[] = {
        {"first visit", false, false, true},
        {"first visit, the child starts at once", false, true, false},
        {"opened before", true, false, false},
    };
    for (const auto& r : rows) {
        t.w->prefs().record().clear_record();
        open("Shape_3", r.opened_before);
        t.wait(0.5);
        if (r.touch_first) {
            t.down(0, 0);
            t.up();
        }
        EXPECT_FALSE(player().playing()) << r.what << ": not before a second";
        t.wait(0.6);
        EXPECT_EQ(player().playing(), r.plays) << r.what;
    }
}

TEST_F(demonstration, the_button_plays_it_and_the_board_ends_it)
{
    open("English_Small_7");
    t.press("Buttons/Show_Me");
    ASSERT_TRUE(player().playing()) << "the button is behind no gate";
    t.wait(0.5);
    t.w->call_operation(*t.e("Game_Manager").find_component("english_cmn"), "black_board_select");
    t.frame();
    EXPECT_FALSE(player().playing());
    EXPECT_FALSE(t.e("Show_Me/Tip").active_self());
    play();
    EXPECT_FALSE(player().playing()) << "nothing to show over the board";
}

}
}
