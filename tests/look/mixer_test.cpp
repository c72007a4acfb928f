/*
 * Checks clip_mixer by playing clips of known levels and reading single samples of the mix.
 * Constant clips turn the expected output into plain sums, so a wrong voice, volume or position
 * shows as a wrong number. Mixing moves the playing clips forward, so the order of starts and runs
 * within a test matters.
 */
#include "look/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace bram::look {
namespace {

std::vector<std::int16_t> flat(int frames, std::int16_t level)
{
    return std::vector<std::int16_t>(static_cast<std::size_t>(frames), level);
}

// `frames` frames of stereo mix.
std::vector<std::int16_t> run(clip_mixer& m, int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    m.mix(out.data(), static_cast<std::size_t>(frames));
    return out;
}

TEST(mixer, a_one_shot_sounds_once_on_both_sides_and_then_the_mix_is_silent)
{
    clip_mixer m(2, 4);
    const int clip = m.add_clip(flat(100, 1000));
    EXPECT_TRUE(m.silent());
    m.play_one_shot(clip, 0);
    EXPECT_FALSE(m.silent());
    auto out = run(m, 150);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], 1000);
    EXPECT_EQ(out[2 * 99], 1000);
    EXPECT_EQ(out[2 * 100], 0);
    EXPECT_TRUE(m.silent());
}

TEST(mixer, music_loops_pauses_where_it_was_and_follows_its_volume)
{
    clip_mixer m(2, 4);
    std::vector<std::int16_t> ramp;
    for (int i = 0; i < 10; ++i)
        ramp.push_back(static_cast<std::int16_t>(100 * (i + 1)));
    m.play_music(m.add_clip(ramp), true);
    // 25 frames take the 10-frame ramp round twice and leave it at position 5, whose level is 600.
    // The paused run does not move it. After resuming, 600 comes first, then position 6, 700,
    // halved to 350.
    auto out = run(m, 25);
    EXPECT_EQ(out[2 * 9], 1000);
    EXPECT_EQ(out[2 * 10], 100) << "looped";
    m.pause_music();
    EXPECT_TRUE(m.silent());
    EXPECT_EQ(run(m, 5)[0], 0);
    m.resume_music();
    EXPECT_EQ(run(m, 1)[0], 600) << "goes on from the sample after the pause";
    m.set_music_volume(0.5f);
    EXPECT_EQ(run(m, 1)[0], 350);
    m.set_music_volume(0);
    EXPECT_TRUE(m.silent());
}

TEST(mixer, a_new_start_fades_out_the_earlier_one_of_the_same_clip_only)
{
    clip_mixer m(2, 4);
    const int chime = m.add_clip(flat(1000, 1000));
    const int cheer = m.add_clip(flat(1000, 3));
    m.play_one_shot(chime, 0);
    m.play_one_shot(cheer, 0);
    run(m, 10);
    // The 100 is the length of the fade in frames: at frame 50 the older chime is near half, so
    // the sum is about 1000 + 500 + 3.
    m.play_one_shot(chime, 100);
    auto out = run(m, 200);
    // At first both chimes and the cheer; after the fade the newer chime and the cheer.
    EXPECT_GT(out[0], 1900);
    EXPECT_LT(out[0], 2004);
    EXPECT_GT(out[2 * 50], 1400);
    EXPECT_LT(out[2 * 50], 1600);
    EXPECT_EQ(out[2 * 150], 1003);
}

TEST(mixer, with_every_channel_busy_the_oldest_sound_gives_way)
{
    clip_mixer m(1, 2);
    const int a = m.add_clip(flat(1000, 1));
    const int b = m.add_clip(flat(1000, 10));
    const int c = m.add_clip(flat(1000, 100));
    // Levels 1, 10 and 100 let the sum tell which clips sound: with two voices the third start
    // drops a, leaving 10 + 100.
    m.play_one_shot(a, 0);
    m.play_one_shot(b, 0);
    m.play_one_shot(c, 0);
    std::vector<std::int16_t> out(1);
    m.mix(out.data(), 1);
    EXPECT_EQ(out[0], 110);
}

TEST(mixer, music_alone_sounds_as_it_does_beside_a_silent_clip)
{
    // Alone, the music is written straight out; beside another clip it goes
    // through the sum. Blocks of odd sizes across the loop's end, at a volume
    // that rounds, with negative samples, and a clip that ends with no loop.
    std::vector<std::int16_t> tune;
    for (int i = 0; i < 37; ++i)
        tune.push_back(static_cast<std::int16_t>((i % 2 ? -1 : 1) * (901 * i % 32768)));
    for (bool loop : {true, false}) {
        clip_mixer alone(2, 2), beside(2, 2);
        alone.play_music(alone.add_clip(tune), loop);
        beside.play_music(beside.add_clip(tune), loop);
        const int hush = beside.add_clip(flat(1000, 0));
        for (clip_mixer* m : {&alone, &beside})
            m->set_music_volume(0.3f);
        beside.play_one_shot(hush, 0);
        // The blocks end at frames 5, 34, 35, 52 and 92. The 37-frame tune thus wraps, or ends,
        // inside the fourth, and when looped wraps again at 74 in the last. The silent clip lasts
        // 1000 frames, so it outlives them.
        for (int frames : {5, 29, 1, 17, 40}) {
            const auto a = run(alone, frames);
            const auto b = run(beside, frames);
            EXPECT_EQ(a, b) << (loop ? "looped" : "once") << ", a block of " << frames;
        }
    }
}

TEST(mixer, a_loud_pile_of_clips_is_held_inside_sixteen_bits)
{
    clip_mixer m(1, 8);
    const int up = m.add_clip(flat(10, 30000));
    // With a fade of 0 earlier starts of the same clip keep sounding: three at 30000 add up to
    // 90000, past the 16-bit range, where one alone would give 30000.
    for (int i = 0; i < 3; ++i)
        m.play_one_shot(up, 0);
    std::vector<std::int16_t> out(1);
    m.mix(out.data(), 1);
    EXPECT_EQ(out[0], 32767);
    clip_mixer n(1, 8);
    const int d = n.add_clip(flat(10, -30000));
    for (int i = 0; i < 3; ++i)
        n.play_one_shot(d, 0);
    n.mix(out.data(), 1);
    EXPECT_EQ(out[0], -32768);
}

}
}
