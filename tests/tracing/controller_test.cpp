// The trace screen controllers: touch flag, board and caption switches,
// button operations with their ad hooks, next and previous.
#include "board/multiple_lines.h"
#include "glyphs/glyph_tables.h"
#include "tests/support/interstitial_count.h"
#include "tests/support/test_world.h"
#include "tests/support/trace_fixture.h"
#include "tracing/letters_all.h"
#include "tracing/trace_controller.h"

namespace bram::testing {
namespace {

// Runs the trace screens' controllers in a test world: the tests open a screen built from a glyph
// table row, send touches, button presses or named operations, and compare what is active, lit or
// loaded afterwards. open() picks the row that ctl() and run() then work on, so it has to come
// before either. Two tables hold the screen changes: hook_cases goes through the screen's own
// buttons, walk_cases calls the operations directly with an argument. A screen change is seen only
// by its name, so empty screens serve as targets.
class controller : public ::testing::Test {
protected:
    controller()
    {
        // Every screen a button here can load, as an empty screen.
        for (const char* name : {"Intro", "English_All", "English_small_all", "Numbers_All", "Shapes_All", "uyir_all",
                 "mei_All", "Tamil_All", "uyir_mei_all", "English_2", "English_Small_2", "mei_2", "mei_17", "Tamil_2",
                 "Tamil_11", "Number_9", "Shape_2"})
            t.add_screen(name, nlohmann::json{{"entities", nlohmann::json::array()}});
    }
    // Void because ASSERT_TRUE returns from the function it stands in: a failed load ends open(),
    // while the calling test goes on with the failure recorded.
    void open(std::string_view class_name, fixture_options o = {})
    {
        m_row = find_glyph_row(class_name);
        t.reset_world(); // no music entity kept from an earlier screen
        // One test opens the same glyph with different options in turn, so this has to take the
        // place of the screen added earlier under that name.
        t.add_screen(std::string(m_row->screen), trace_fixture(*m_row, o));
        ASSERT_TRUE(t.load(std::string(m_row->screen)));
    }
    // The controller class differs by family, so it is found by the name in the row and used
    // through the common base. Looking it up on every call gives the controller of the screen
    // loaded now, as the reload test needs.
    trace_controller& ctl() { return *dynamic_cast<trace_controller*>(t.e("Game_Manager").find_component(m_row->controller)); }
    void run(std::string_view op, int arg = 0)
    {
        // Through dispatch a step that fails ends the operation and leaves a line in the log,
        // which the empty binding test reads.
        t.w->dispatch(&ctl(), op, [&] { t.w->call_operation(ctl(), op, arg); });
        t.frame();
    }

    test_world t;
    // Row of the last open(); it does not change when a button loads another screen.
    const glyph_row* m_row = nullptr;
};

TEST_F(controller, the_touch_flag_follows_press_and_release_frames)
{
    open("english_1_init");
    t.down(0, -4.8f);
    EXPECT_TRUE(ctl().touch_enabled);
    t.move(3, -4.8f);
    // Frames without new input: the flag has to hold by itself, not only while moves arrive.
    t.frames(3);
    EXPECT_TRUE(ctl().touch_enabled) << "held between press and release, wherever it moves";
    t.up();
    EXPECT_FALSE(ctl().touch_enabled);
}

TEST_F(controller, the_board_switch_keeps_lit_dots_and_the_tracing_position_and_hides_every_effect)
{
    open("english_3_init");
    // Three lit dots give the two switches something to lose: dot 3 must stay opaque with its
    // collider off, and dot 4 must still be the next to light.
    t.down_at(dot(1));
    t.move_to(dot(2));
    t.move_to(dot(3));
    t.up();
    run("black_board_select");
    EXPECT_TRUE(t.e("Black_Board").active_self());
    EXPECT_FALSE(t.e("Glyph").active_self());
    EXPECT_TRUE(t.e("Line_Drawer").active_self());
    run("normal_board_select");
    EXPECT_FALSE(t.e("Black_Board").active_self());
    EXPECT_TRUE(t.e("Glyph").active_self());
    EXPECT_FALSE(t.e("Line_Drawer").active_self());
    // Child 0 of a dot is its effect. Lit and unlit dots are both checked, since lighting a dot
    // may have left its effect on.
    for (int k = 1; k <= 12; ++k)
        EXPECT_FALSE(t.e(dot(k)).child(0).active_self()) << "effect of dot " << k;
    EXPECT_EQ(t.alpha(dot(3)), 255);
    EXPECT_FALSE(t.collider_on(dot(3)));
    t.down(0, -4.8f);
    t.move_to(dot(4));
    EXPECT_EQ(t.alpha(dot(4)), 255) << "the next dot still passes its gate";
}

TEST_F(controller, leaving_board_mode_mid_stroke_ends_the_stroke)
{
    for (auto cls : {"english_3_init", "numbers_2_Init"}) {
        open(cls);
        run("black_board_select");
        // The press is still held when the board is left, so the switch itself has to end the
        // stroke. The release comes only after the checks.
        t.down(0, 0);
        t.frames(3);
        auto& lines = *t.e("Line_Drawer").get<multiple_lines>();
        EXPECT_TRUE(lines.current_line);
        run("normal_board_select");
        EXPECT_FALSE(lines.current_line) << cls;
        EXPECT_EQ(lines.number_of_points, 0);
        EXPECT_EQ(t.e("Black_Board/Lines").children().size(), 1u) << "drawn lines stay";
        t.up();
    }
}

TEST_F(controller, normal_board_select_on_an_empty_trail_still_stops_the_drawer)
{
    open("english_3_init");
    // Emptied before either switch, so that normal_board_select finds no dot to go over.
    t.e("Game_Manager").get<letters_all>()->all.clear();
    run("black_board_select");
    run("normal_board_select");
    EXPECT_TRUE(t.e("Glyph").active_self());
    EXPECT_FALSE(t.e("Line_Drawer").active_self());
}

TEST_F(controller, an_empty_binding_ends_the_board_operation_at_that_step)
{
    open("english_3_init");
    // The caption step lies between showing the board and starting the drawer, so its failure
    // splits the operation: the board is on, the drawer still off.
    ctl().text_children = {};
    run("black_board_select");
    EXPECT_TRUE(t.e("Black_Board").active_self()) << "the step before stays done";
    EXPECT_FALSE(t.e("Line_Drawer").active_self()) << "the step after never runs";
    EXPECT_TRUE(t.log.contains("Text_children is not bound"));
}

TEST_F(controller, the_caption_switch_uses_the_family_renderer)
{
    open("english_3_init"); // mesh caption
    run("text_visible_");
    EXPECT_TRUE(t.e("Glyph/Caption").get<mesh_renderer>()->enabled);
    run("text_visible_off");
    EXPECT_FALSE(t.e("Glyph/Caption").get<mesh_renderer>()->enabled);
    open("mei_1_Init"); // sprite caption
    run("text_visible_");
    EXPECT_TRUE(t.e("Glyph/Caption").get<sprite_renderer>()->enabled);
}

TEST_F(controller, reload_brings_a_half_traced_glyph_back_to_its_authored_start)
{
    open("english_3_init");
    t.down_at(dot(1));
    t.move_to(dot(2));
    t.move_to(dot(3));
    t.up();
    t.press("Buttons/Reload");
    EXPECT_EQ(t.w->current_screen(), "English_3");
    // Different values for dots 2 and 3 show that each got its own authored tint back, not one
    // common reset value.
    EXPECT_EQ(t.alpha(dot(2)), 100);
    EXPECT_EQ(t.alpha(dot(3)), 70);
    EXPECT_TRUE(t.collider_on(dot(2)));
    EXPECT_FALSE(ctl().touch_enabled);
    t.down_at(dot(1));
    t.move_to(dot(2));
    EXPECT_EQ(t.alpha(dot(2)), 255) << "tracing starts again from dot 1";
}

struct hook_case {
    const char* glyph;
    const char* button;
    const char* loads; // with both ad entities
    bool needs_interstitial;
};

// An interstitial is expected on Home and on Back, except Back from tamil_13_init; Next, Previous
// and Reload count none.
const hook_case hook_cases[] = {
    {"english_3_init", "Buttons/Home", "Intro", true},
    {"english_3_init", "Buttons/Back", "English_All", true},
    {"english_small_3_init", "Buttons/Back", "English_small_all", true},
    {"english_3_init", "Buttons/Next", "English_4", false},
    {"english_3_init", "Buttons/Previous", "English_2", false},
    {"english_3_init", "Buttons/Reload", "English_3", false},
    {"tamil_13_init", "Buttons/Back", "Tamil_All", false},
    {"mei_1_Init", "Buttons/Back", "mei_All", true},
    {"numbers_10_Init", "Buttons/Previous", "Number_9", false},
    {"shape_1_Init", "Buttons/Back", "Shapes_All", true},
    {"Init", "Buttons/Back", "uyir_all", true},
};

TEST_F(controller, buttons_load_their_screen_and_without_ad_manager_none_changes_the_screen)
{
    // The target of the Next row, which the constructor does not add. Reload's target, English_3,
    // is added by open().
    t.add_screen("English_4", nlohmann::json{{"entities", nlohmann::json::array()}});
    int game_overs = 0;
    count_interstitials(t.registry, game_overs);
    for (const auto& c : hook_cases) {
        open(c.glyph);
        std::string here = t.w->current_screen();
        // Set back after open() and just before the press, so the count belongs to this press
        // alone.
        game_overs = 0;
        t.press(c.button);
        EXPECT_EQ(t.w->current_screen(), c.loads) << c.glyph << " " << c.button;
        EXPECT_EQ(game_overs, c.needs_interstitial ? 1 : 0) << "the interstitial hook: " << c.glyph << " " << c.button;

        fixture_options no_ad;
        // The hooks lie on both sides of the load: a missing AD_Manager stops the button before
        // it, a missing Audio_Manager matters only after it. In the Reload row the name is
        // English_3 either way, so there the log line is what tells.
        no_ad.without = {"AD_Manager"};
        open(c.glyph, no_ad);
        t.press(c.button);
        EXPECT_EQ(t.w->current_screen(), here) << "without AD_Manager: " << c.glyph << " " << c.button;
        EXPECT_TRUE(t.log.contains("no entity named 'AD_Manager'"));

        fixture_options no_audio;
        no_audio.without = {"Audio_Manager"};
        open(c.glyph, no_audio);
        t.press(c.button);
        EXPECT_EQ(t.w->current_screen(), c.loads)
            << "without Audio_Manager the load still happens: the interstitial hook runs last";
    }
}

struct walk_case {
    const char* glyph;
    const char* op;
    // The number walked from, not the target: next with 9 loads Number_10. It counts alone,
    // whatever screen is open: from English_1, previous with 26 loads English_25.
    int arg;
    const char* loads; // nullptr: nothing
};

// The walks end at 26 letters, 10 numbers, 10 shapes, 12 Tamil and 18 mei screens. A start outside
// the range loads nothing even if its neighbour exists, as with previous from 27. At the two int
// limits adding or subtracting 1 would overflow, which is undefined for a signed int, so the range
// has to be tested first.
const walk_case walk_cases[] = {
    {"english_1_init", "load_next_scene", 1, "English_2"},
    {"english_1_init", "load_next_scene", 26, nullptr},
    {"english_1_init", "load_next_scene", 25, "English_26"},
    {"english_1_init", "load_pre_scene", 27, nullptr},
    {"english_1_init", "load_pre_scene", 26, "English_25"},
    {"english_1_init", "load_pre_scene", 1, nullptr},
    {"english_1_init", "load_pre_scene", 0, nullptr},
    {"english_1_init", "load_next_scene", 0, nullptr},
    {"english_1_init", "load_next_scene", 2147483647, nullptr},
    {"english_1_init", "load_pre_scene", -2147483647 - 1, nullptr},
    {"english_1_init", "load_next_scene_small", 1, "English_Small_2"},
    {"english_1_init", "load_pre_scene_small", 26, "English_Small_25"},
    {"english_1_init", "load_next_scene_small", 26, nullptr},
    {"numbers_Init", "load_next_scene", 9, "Number_10"},
    {"numbers_Init", "load_next_scene", 10, nullptr},
    {"shape_1_Init", "load_next_scene", 1, "Shape_2"},
    {"shape_1_Init", "load_next_scene", 10, nullptr},
    {"Init", "load_next_scene", 11, "Tamil_12"},
    {"Init", "load_next_scene", 12, nullptr}, // the aytham lies outside the walk
    {"Init", "load_pre_scene", 12, "Tamil_11"},
    {"mei_1_Init", "load_next_scene", 17, "mei_18"},
    {"mei_1_Init", "load_next_scene", 18, nullptr},
    {"mei_1_Init", "load_pre_scene", 18, "mei_17"},
    {"mei_1_Init", "load_pre_scene", 19, nullptr},
};

TEST_F(controller, next_and_previous_walk_their_family_without_wrapping)
{
    // The screens one past each end exist too (Tamil_13 is the aytham), so a
    // walk that overran its family would be seen loading them.
    for (const char* name : {"English_25", "English_26", "English_27", "English_Small_25", "English_Small_27", "Number_10",
             "Number_11", "Shape_11", "Tamil_12", "Tamil_13", "mei_18", "mei_19"})
        t.add_screen(name, nlohmann::json{{"entities", nlohmann::json::array()}});
    for (const auto& c : walk_cases) {
        // Opened anew for each case, since the one before may have ended on an empty screen, where
        // ctl() finds no Game_Manager.
        open(c.glyph);
        std::string here = t.w->current_screen();
        run(c.op, c.arg);
        EXPECT_EQ(t.w->current_screen(), c.loads ? c.loads : here) << c.glyph << " " << c.op << "(" << c.arg << ")";
    }
}

}
}
