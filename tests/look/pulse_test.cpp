#include "look/frame.h"
#include "look/pulse.h"
#include "look/text.h"
#include "tests/support/canvas_surface.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bram::look {
namespace {

constexpr double awake = pulse_clock::awake_seconds;
constexpr double slowing = pulse_clock::slowing_seconds;

TEST(pulse, awake_it_follows_the_world_clock_and_steps_as_far_as_the_swell_goes)
{
    pulse_clock p;
    p.wake(3);
    for (double t : {0.0, 3.0, 3.04, 10.5, 3 + awake - 0.001}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(p.phase_time(t), t);
        EXPECT_FALSE(p.resting(t));
    }
    // Each step is a third of a swing of the swell, never more: no larger
    // change between two redraws than at 12 evenly spaced ones a second, and
    // fewer redraws than those 12.
    auto swell = [](double t) { return 0.5 + 0.5 * std::sin(2 * std::numbers::pi * pulse_clock::beats_per_second * t); };
    int steps = 0;
    double at = 3;
    double largest_change = 0;
    while (at < 13) {
        const double until = p.until_next_step(at);
        ASSERT_GT(until, 0);
        // Halfway between two redraws the swell has not gone a third of a swing yet.
        ASSERT_EQ(p.step(at + until / 2), p.step(at)) << at;
        largest_change = std::max(largest_change, std::fabs(swell(at + until) - swell(at)));
        at += until + 1e-9; // just past the change
        ++steps;
    }
    EXPECT_LE(largest_change, 1.0 / pulse_clock::steps_per_swing + 1e-9);
    const double evenly = 0.5 * 2 * std::numbers::pi * pulse_clock::beats_per_second / 12; // the steepest change in 1/12 s
    EXPECT_LT(largest_change, evenly);
    EXPECT_NEAR(steps / 10.0, 2 * pulse_clock::beats_per_second * pulse_clock::steps_per_swing, 0.2) << "redraws a second";
    EXPECT_LT(steps, 12 * 10);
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
