/*
 * Spawns named bursts and steps them at a fixed sixtieth of a second, then checks how far the
 * particles travel and how long they last. The bounds are ranges because a burst's details come
 * from its seed. Particles are read straight from the system, so nothing is drawn.
 */
#include "look/effects.h"

#include <gtest/gtest.h>

namespace bram::look {
namespace {

// Runs the system at 60 frames a second; the seconds until the last particle is gone.
float lifetime(particle_system& fx, float limit)
{
    float t = 0;
    // The limit ends the loop for an effect that never dies; callers pass one well above their
    // upper bound, so such an effect fails the check.
    while (fx.alive() && t < limit) {
        fx.advance(1.f / 60);
        t += 1.f / 60;
    }
    return t;
}

TEST(effects, a_sparkle_is_a_short_burst_around_its_dot)
{
    particle_system fx;
    ASSERT_TRUE(fx.spawn("sparkle", {2, -1}, 7));
    ASSERT_TRUE(fx.alive());
    float farthest = 0;
    for (int i = 0; i < 20; ++i) {
        fx.advance(1.f / 60);
        // The reach is taken over every frame, so a particle that is gone by the last one still
        // counts.
        for (const auto& p : fx.particles())
            farthest = std::max(farthest, length(p.position - point{2, -1}));
    }
    EXPECT_GT(farthest, 0.2f);
    EXPECT_LT(farthest, 1.2f);
    // The 20 frames already run are a third of a second of the burst's life, so they are added to
    // what is left.
    float t = 20.f / 60 + lifetime(fx, 5);
    EXPECT_GT(t, 0.4f);
    EXPECT_LT(t, 0.7f);
}

TEST(effects, the_celebration_spreads_over_the_screen_for_about_two_seconds)
{
    particle_system fx;
    ASSERT_TRUE(fx.spawn("celebration", {0, 0}, 3));
    for (int i = 0; i < 60; ++i)
        fx.advance(1.f / 60);
    // The top starts far below the burst so that it takes its value from a particle.
    float left = 0, right = 0, top = -10;
    for (const auto& p : fx.particles()) {
        left = std::min(left, p.position.x);
        right = std::max(right, p.position.x);
        top = std::max(top, p.position.y);
    }
    EXPECT_LT(left, -5.f);
    EXPECT_GT(right, 5.f);
    EXPECT_GT(top, 3.f);
    float t = 1 + lifetime(fx, 10);
    EXPECT_GT(t, 1.8f);
    EXPECT_LT(t, 2.5f);
}

TEST(effects, the_neat_sparkle_rings_the_glyph_and_outlasts_a_dot_sparkle)
{
    particle_system fx;
    const point centre{0, -0.5f};
    ASSERT_TRUE(fx.spawn("neat", centre, 5));
    float nearest = 100, farthest = 0;
    // Read before any advance, so these are the places where the particles start.
    for (const auto& p : fx.particles()) {
        nearest = std::min(nearest, length(p.position - centre));
        farthest = std::max(farthest, length(p.position - centre));
    }
    EXPECT_GT(nearest, 3.f) << "round the glyph, not over it";
    EXPECT_LT(farthest, 4.6f) << "on the screen";
    float t = lifetime(fx, 5);
    EXPECT_GT(t, 1.1f);
    EXPECT_LT(t, 1.8f);
}

TEST(effects, bursts_add_up_fade_out_and_unknown_effects_start_nothing)
{
    particle_system fx;
    EXPECT_FALSE(fx.spawn("fireworks", {0, 0}, 1));
    EXPECT_FALSE(fx.alive());
    fx.spawn("sparkle", {0, 0}, 1);
    std::size_t one = fx.particles().size();
    fx.spawn("sparkle", {3, 0}, 2);
    // The two seeds differ, so a sparkle's particle count must not depend on its seed.
    EXPECT_EQ(fx.particles().size(), 2 * one);
    // Near its end every particle is fading.
    for (int i = 0; i < 24; ++i)
        fx.advance(1.f / 60);
    for (const auto& p : fx.particles())
        EXPECT_LT(p.fade(), 1.f);
    // The same seed gives the same burst, so replayed scripts draw the same frames.
    particle_system a, b;
    a.spawn("celebration", {0, 0}, 42);
    b.spawn("celebration", {0, 0}, 42);
    // Stops here if the sizes differ, since the loop indexes both systems by the first one's
    // count.
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (std::size_t i = 0; i < a.particles().size(); ++i)
        EXPECT_EQ(a.particles()[i].velocity.x, b.particles()[i].velocity.x);
}

}
}
