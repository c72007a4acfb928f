// The dot-trail tracer on fixture screens built from the shared layout.
#include "glyphs/glyph_tables.h"
#include "tests/support/test_world.h"
#include "tests/support/trace_fixture.h"
#include "tracing/glyph_tracer.h"
#include "tracing/trace_controller.h"

namespace bram::testing {
namespace {

// Drives a loaded screen with pointer events and reads back what the dots show. open() must come
// first: controller() and dot_component() find their components by the names in m_row, which is
// null until then. Touches go through t, so a test can mix trace_to() with its own presses, slides
// and lifts.
class tracer : public ::testing::Test {
protected:
    // A failed ASSERT here returns from open() only, not from the calling test. The row is kept by
    // address, so it must outlive the test.
    void open(const glyph_row& row, fixture_options o = {})
    {
        m_row = &row;
        t.add_screen(std::string(row.screen), trace_fixture(row, o));
        ASSERT_TRUE(t.load(std::string(row.screen))) << t.log.lines().back();
    }
    trace_controller& controller()
    {
        return *dynamic_cast<trace_controller*>(t.e("Game_Manager").find_component(m_row->controller));
    }
    glyph_tracer& dot_component(int k) { return *dynamic_cast<glyph_tracer*>(t.e(dot(k)).find_component(m_row->class_name)); }
    // All three signs are needed. A dot marked by a done step can be enabled with alpha 255 and
    // yet not be lit; only its collider, still on, tells the two apart.
    bool lit(int k) { return dot_component(k).enabled && t.alpha(dot(k)) == 255 && !t.collider_on(dot(k)); }
    // Press on dot 1 and slide through dots 2..last, one frame each.
    void trace_to(int last)
    {
        // The finger stays down afterwards, so a later move_to() carries on the same slide until
        // the test calls up().
        t.down_at(dot(1));
        for (int k = 2; k <= last; ++k)
            t.move_to(dot(k));
    }
    entity& effects() { return t.e("Effects"); }

    test_world t;
    const glyph_row* m_row = nullptr;
};

const glyph_row& row_of(std::string_view class_name) { return *find_glyph_row(class_name); }

TEST_F(tracer, sliding_from_dot_1_lights_each_dot_and_previews_the_next_three)
{
    open(row_of("english_3_init")); // C: no stroke script
    t.down_at(dot(1));
    // Each lit dot moves the preview along: dot 2 sets dots 3, 4 and 5 to 100, 70 and 50, then dot
    // 3 lights and sets dots 4, 5 and 6 to the same three values.
    for (int k = 2; k <= 5; ++k) {
        t.move_to(dot(k));
        EXPECT_TRUE(lit(k)) << "dot " << k;
        EXPECT_EQ(t.alpha(dot(k + 1)), 100);
        EXPECT_EQ(t.alpha(dot(k + 2)), 70);
        EXPECT_EQ(t.alpha(dot(k + 3)), 50);
        EXPECT_TRUE(t.e(dot(k)).child(0).active_self()) << "the effect child plays";
    }
    EXPECT_FALSE(lit(6));
}

TEST_F(tracer, a_press_anywhere_sets_the_touch_flag_and_a_release_anywhere_clears_it)
{
    open(row_of("english_3_init"));
    t.down(0, -4.8f); // below the glyph, on nothing
    EXPECT_TRUE(controller().touch_enabled);
    // Dot 2 lights although dot 1 was never touched; the flag alone is enough for it.
    t.move_to(dot(2));
    EXPECT_TRUE(lit(2));
    t.up();
    EXPECT_FALSE(controller().touch_enabled);
    t.move_to(dot(3));
    EXPECT_FALSE(lit(3)) << "sliding with no finger down lights nothing";
}

TEST_F(tracer, hovering_without_a_press_lights_nothing)
{
    open(row_of("english_3_init"));
    t.move_to(dot(1));
    t.move_to(dot(2));
    EXPECT_FALSE(lit(2));
    EXPECT_EQ(t.alpha(dot(2)), 100) << "the authored preview is untouched";
}

TEST_F(tracer, a_tap_within_one_frame_leaves_the_touch_flag_false)
{
    open(row_of("english_3_init"));
    // Both events arrive in one frame, so the release has already cleared the flag when the next
    // slide comes.
    t.frame({t.at(pointer_event::down, 0, -4.8f), t.at(pointer_event::up, 0, -4.8f)});
    EXPECT_FALSE(controller().touch_enabled);
    t.move_to(dot(2));
    EXPECT_FALSE(lit(2));
}

TEST_F(tracer, a_dot_whose_previous_dot_is_not_lit_is_refused_until_it_is)
{
    open(row_of("english_3_init"));
    trace_to(2);
    t.up();
    t.down_at(dot(4));
    EXPECT_FALSE(lit(4));
    EXPECT_TRUE(t.collider_on(dot(4))) << "a refused dot stays touchable";
    t.up();
    t.down_at(dot(3)); // pressing directly on the next dot lights it
    EXPECT_TRUE(lit(3));
    // The same dot that was refused above now passes, because dot 3 has been lit in between.
    t.move_to(dot(4));
    EXPECT_TRUE(lit(4));
}

TEST_F(tracer, dot_1_never_passes_its_gate_and_only_sets_the_flag)
{
    open(row_of("english_3_init"));
    t.down_at(dot(1));
    EXPECT_TRUE(controller().touch_enabled);
    EXPECT_TRUE(t.collider_on(dot(1)));
    EXPECT_FALSE(t.e(dot(1)).child(0).active_self());
    // The streamed message is evaluated only when the expectation fails, so front() is reached
    // only when the log holds a line.
    EXPECT_TRUE(t.log.lines().empty()) << "the gate is an ordinary case: " << t.log.lines().front();
}

TEST_F(tracer, a_lit_dot_takes_no_further_touches_and_does_not_rerun_its_script)
{
    open(row_of("english_1_init")); // A: after dot 7 the dots 9 and 10 are hidden
    trace_to(7);
    EXPECT_EQ(t.alpha(dot(9)), 0);
    // 33 is a marker that no step here writes: hiding gives 0, the previews 100, 70 or 50,
    // lighting 255. If dot 7's script ran again, the marker would be overwritten.
    t.e(dot(9)).get<sprite_renderer>()->tint.a = 33;
    // The finger is still down and first leaves the dot, so that coming back is a new entry onto
    // it.
    t.move(0, -4.8f);
    t.move_to(dot(7));
    EXPECT_EQ(t.alpha(dot(9)), 33);
}

struct music_case {
    bool music_on;
};

// Adding the parameter interface to the fixture lets TEST_P use the same helpers as the plain
// tests.
class tracer_music : public tracer, public ::testing::WithParamInterface<music_case> {};

TEST_P(tracer_music, lit_dots_and_the_completion_are_silent_exactly_when_the_music_is_off)
{
    bool on = GetParam().music_on;
    fixture_options o;
    o.music_on = on;
    open(row_of("numbers_Init"), o); // 1: six dots
    trace_to(6);
    // Starts at 2 because dot 1 never lights and so never plays its effect child.
    for (int k = 2; k <= 6; ++k) {
        entity& sparkle = t.e(dot(k)).child(0);
        EXPECT_TRUE(sparkle.active_self());
        EXPECT_EQ(sparkle.get<audio_source>()->enabled, on) << "dot " << k;
    }
    t.wait(0.5);
    EXPECT_TRUE(effects().active_self());
    EXPECT_EQ(effects().get<audio_source>()->enabled, on);
}

INSTANTIATE_TEST_SUITE_P(music, tracer_music, ::testing::Values(music_case{true}, music_case{false}));

TEST_F(tracer, the_final_dot_schedules_the_completion_once_half_a_second_later)
{
    open(row_of("numbers_Init")); // F = 6, trail of exactly six entries
    trace_to(6);
    EXPECT_EQ(t.w->scheduler().pending_calls(), 1u) << "only the final dot schedules";
    EXPECT_TRUE(lit(6));
    EXPECT_TRUE(t.log.lines().empty()) << "running off the end is an ordinary case: " << t.log.lines().front();
    // Half a second is 30 frames at 60 a second: after 29 the completion is still waiting, and the
    // next frame runs it.
    t.frames(29);
    EXPECT_FALSE(effects().active_self());
    t.frame();
    EXPECT_TRUE(effects().active_self());
    EXPECT_EQ(t.w->scheduler().pending_calls(), 0u);
}

TEST_F(tracer, leaving_within_half_a_second_drops_the_completion)
{
    open(row_of("numbers_Init"));
    trace_to(6);
    t.w->request_load("Number_1"); // reload
    t.frame();
    // Twice the delay, so a completion that survived the reload would have shown by now. effects()
    // looks the entity up again and so reads the reloaded screen.
    t.wait(1);
    EXPECT_FALSE(effects().active_self());
    EXPECT_EQ(t.w->scheduler().pending_calls(), 0u);
}

TEST_F(tracer, a_fast_swipe_lights_every_dot_it_crosses_in_order)
{
    open(row_of("english_3_init")); // dots 1..10 lie on one row
    t.down_at(dot(1));
    t.move_to(dot(10)); // one sample, ten dots apart
    for (int k = 2; k <= 10; ++k)
        EXPECT_TRUE(lit(k)) << "dot " << k;
    EXPECT_FALSE(lit(11));
}

// Rows made for the ordering rules; their screen names pick the layout.
const glyph_row ordering_row{"ordering_init", "English_3", "english_cmn", 12,
    {before_trail({3}, {alpha(n_plus(1), 0)}), after_trail({4}, {alpha(n_plus(1), 0)})}};
// Step numbers count trail entries from zero, so show(6) acts on dot 7 and show(7) on dot 8.
const glyph_row missing_entry_row{"missing_init", "English_3", "english_cmn", 12,
    {before_trail({5}, {show(6), alpha(at_entry(40), 0), show(7)})}};

TEST_F(tracer, a_trail_tint_beats_a_hiding_step_before_it_and_loses_to_one_after_it)
{
    // The class must be registered before open() loads the screen that uses it.
    register_glyph_class(t.registry, ordering_row);
    open(ordering_row);
    trace_to(3);
    // At dot 3, n_plus(1) is dot 5. The step sets it to 0 and the trail then gives it 70, the
    // second preview value.
    EXPECT_EQ(t.alpha(dot(5)), 70) << "hidden before the trail, then tinted by it";
    t.move_to(dot(4));
    EXPECT_EQ(t.alpha(dot(6)), 0) << "tinted by the trail, then hidden after it";
    EXPECT_EQ(t.alpha(dot(5)), 100);
}

TEST_F(tracer, a_step_naming_a_missing_entry_ends_the_touch_there)
{
    register_glyph_class(t.registry, missing_entry_row);
    open(missing_entry_row);
    // Both dots are switched off first, so that a show step that ran can be told from one that did
    // not.
    t.e(dot(7)).set_active(false);
    t.e(dot(8)).set_active(false);
    trace_to(5);
    EXPECT_TRUE(lit(5)) << "the activation stays done";
    EXPECT_TRUE(t.e(dot(7)).active_self()) << "the step before the missing entry stays done";
    EXPECT_FALSE(t.e(dot(8)).active_self()) << "the step after it never ran";
    // Dot 5's own trail would have made this 100.
    EXPECT_EQ(t.alpha(dot(6)), 70) << "dot 5's trail never ran; dot 4's preview stands";
    ASSERT_EQ(t.log.lines().size(), 1u) << "a broken screen ends the handler with one line";
    EXPECT_NE(t.log.lines()[0].find("trail entry 40 does not exist"), std::string::npos) << t.log.lines()[0];
    t.move_to(dot(6));
    EXPECT_TRUE(lit(6)) << "the next touch is handled normally";
}

TEST_F(tracer, done_lets_the_dot_after_the_marked_one_pass_without_lighting_it)
{
    open(row_of("tamil_6_init")); // at 27: alpha(N)=255, done(N)
    trace_to(27);
    EXPECT_EQ(t.alpha(dot(28)), 255);
    EXPECT_TRUE(dot_component(28).enabled);
    EXPECT_TRUE(t.collider_on(dot(28)));
    EXPECT_FALSE(t.e(dot(28)).child(0).active_self());
    // Lifting keeps the path to dot 29 from crossing dot 28 and lighting it.
    t.up();
    t.down_at(dot(29));
    EXPECT_TRUE(lit(29));
    t.up();
    t.down_at(dot(28));
    EXPECT_TRUE(lit(28)) << "the marked dot still lights when touched";
    EXPECT_TRUE(t.e(dot(28)).child(0).active_self());
}

TEST_F(tracer, no_trail_replaces_the_finish_test_and_the_trail)
{
    open(row_of("tamil_4_init")); // at 19, no trail: alpha(19)=100
    trace_to(18);
    EXPECT_EQ(t.alpha(dot(20)), 0);
    EXPECT_EQ(t.alpha(dot(21)), 0);
    t.move_to(dot(19));
    EXPECT_TRUE(lit(19));
    EXPECT_EQ(t.alpha(dot(20)), 100);
    // Dot 19's trail would have given this dot 70.
    EXPECT_EQ(t.alpha(dot(21)), 0) << "no trail ran";
    EXPECT_EQ(t.w->scheduler().pending_calls(), 0u);
    t.move_to(dot(20));
    EXPECT_EQ(t.alpha(dot(21)), 100);
    t.move_to(dot(21));
    EXPECT_EQ(t.w->scheduler().pending_calls(), 1u);
}

TEST_F(tracer, a_dot_name_without_a_number_changes_nothing)
{
    EXPECT_EQ(dot_number("dot_12"), 12);
    EXPECT_EQ(dot_number("dot_7_extra"), 7);
    EXPECT_EQ(dot_number("dot"), std::nullopt);
    EXPECT_EQ(dot_number("dot_x"), std::nullopt);
    EXPECT_EQ(dot_number("dot_"), std::nullopt);
    EXPECT_EQ(dot_number("dot_99999999999"), std::nullopt);
    open(row_of("english_3_init"));
    entity& odd = t.w->create_entity("stray", &t.e("Glyph/Dots"));
    (void)odd;
    auto* tracer_component = dynamic_cast<glyph_tracer*>(t.w->add_component(t.e("Glyph/Dots/stray"), "english_3_init"));
    t.w->begin_screen("English_3");
    // Set by hand because no press was sent; without it the touch would count as hovering.
    controller().touch_enabled = true;
    t.w->dispatch(tracer_component, "down_fun", [&] { tracer_component->down_fun(); });
    EXPECT_TRUE(t.log.contains("dot name 'stray' carries no dot number"));
}

TEST_F(tracer, a_screen_without_a_music_entity_lights_the_dot_but_runs_no_trail)
{
    fixture_options o;
    o.without = {"Audio_Manager"};
    open(row_of("english_3_init"), o);
    trace_to(2);
    EXPECT_TRUE(lit(2));
    EXPECT_TRUE(t.e(dot(2)).child(0).active_self());
    // A trail from dot 2 would have raised this to 70. The dot and its effect child come before
    // the music lookup, the trail after it.
    EXPECT_EQ(t.alpha(dot(4)), 50) << "the authored preview is unchanged: no trail";
    EXPECT_TRUE(t.log.contains("no entity tagged 'music'"));
}

}
}
