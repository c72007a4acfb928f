#include "look/frame.h"
#include "look/pulse.h"
#include "look/text.h"
#include "tests/support/canvas_surface.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bram::look {
namespace {

constexpr double awake = pulse_clock::awake_seconds;
constexpr double slowing = pulse_clock::slowing_seconds;

TEST(pulse, awake_it_follows_the_world_clock_and_steps_twelve_times_a_second)
{
    pulse_clock p;
    p.wake(3);
    for (double t : {0.0, 3.0, 3.04, 10.5, 3 + awake - 0.001}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(p.phase_time(t), t);
        EXPECT_FALSE(p.resting(t));
        EXPECT_NEAR(p.until_next_step(t), (std::floor(t * 12) + 1) / 12 - t, 1e-9);
    }
    EXPECT_EQ(p.step(4.0) - p.step(3.0), 12u);
}

TEST(pulse, untouched_it_slows_down_without_a_jump_and_then_rests)
{
    pulse_clock p;
    p.wake(0);
    double last = p.phase_time(awake);
    double last_speed = 1;
    for (double t = awake + 0.05; t < awake + slowing; t += 0.05) {
        const double phase = p.phase_time(t);
        const double speed = (phase - last) / 0.05;
        EXPECT_GE(phase, last);
        EXPECT_LT(speed, last_speed + 1e-9) << "slower and slower at " << t;
        EXPECT_LT(phase - last, 0.05 + 1e-9) << "never a jump at " << t;
        last = phase;
        last_speed = speed;
    }
    // Fewer redraws while slowing than awake, none once at rest.
    const auto steps_slowing = p.step(awake + slowing) - p.step(awake);
    EXPECT_GT(steps_slowing, 0u);
    EXPECT_LT(steps_slowing, static_cast<std::uint64_t>(12 * slowing / 2) + 1);
    for (double t : {awake + slowing, awake + slowing + 1, awake + 3600}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(p.resting(t));
        EXPECT_EQ(p.step(t), p.step(awake + slowing));
        EXPECT_LT(p.until_next_step(t), 0);
    }
}

TEST(pulse, the_wait_until_the_next_step_ends_where_the_step_changes)
{
    pulse_clock p;
    p.wake(1);
    for (double t = 1; t < 1 + awake + slowing; t += 0.173) {
        SCOPED_TRACE(t);
        const double until = p.until_next_step(t);
        ASSERT_GT(until, 0);
        if (p.resting(t + until + 1e-6))
            continue; // the wait ends as the pulse comes to rest
        EXPECT_EQ(p.step(t + until - 1e-6), p.step(t));
        EXPECT_NE(p.step(t + until + 1e-6), p.step(t));
    }
}

TEST(pulse, a_touch_on_a_resting_screen_wakes_the_pulse_at_once)
{
    testing::test_world t;
    t.add_content_screens();
    t.w->set_viewport(480, 300);
    ASSERT_TRUE(t.load("English_1"));
    font_set fonts{font_paths::standard(), [](const std::string&) {}};
    testing::canvas_surface surface{480, 300};
    frame_composer frame{surface, fonts, [](const std::string&) {}};
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            t.frame();
            frame.after_step(*t.w, false);
            if (frame.needs_present())
                frame.draw(*t.w, false, false, true);
        }
    };
    step(60);
    EXPECT_TRUE(frame.animating(*t.w)) << "the way ahead pulses";
    // The demonstration plays first; then no touch for longer than the pulse stays awake and slows.
    step(static_cast<int>((awake + slowing + 10) * 60));
    EXPECT_FALSE(frame.animating(*t.w));
    EXPECT_FALSE(frame.only_pulse(*t.w));
    step(60);
    EXPECT_FALSE(frame.needs_present()) << "nothing more is drawn at rest";
    t.down(6.5f, -4.6f);
    frame.after_step(*t.w, false);
    EXPECT_TRUE(frame.animating(*t.w));
    EXPECT_EQ(frame.scene().pulse().phase_time(t.w->time()), t.w->time());
}

}
}
