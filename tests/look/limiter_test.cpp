#include "look/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace bram::look {
namespace {

constexpr int rate = 44100;

// Interleaved stereo: a sine of `level` (of full scale) on the left, `right_share` of it on the right.
std::vector<std::int16_t> tone(float level, float seconds, float right_share = 1)
{
    std::vector<std::int16_t> s;
    const int frames = static_cast<int>(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        float v = level * 32767 * std::sin(2 * std::numbers::pi_v<float> * 660 * static_cast<float>(i) / rate);
        s.push_back(static_cast<std::int16_t>(std::lround(v)));
        s.push_back(static_cast<std::int16_t>(std::lround(v * right_share)));
    }
    return s;
}

int peak(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    int p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

TEST(limiter, quiet_sound_comes_back_at_its_level_unchanged)
{
    // Stored at 0.45 and brought back up: a chime at 0.55 over music at 0.2 is untouched.
    peak_limiter lim({rate, 2, 1 / 0.45f, 0.84f, 0.08f});
    auto in = tone(0.75f * 0.45f, 0.2f);
    auto out = in;
    lim.process(out.data(), out.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[i], in[i] / 0.45f, 1.0) << i;
    EXPECT_FLOAT_EQ(lim.gain(), 1.f);
}

TEST(limiter, peaks_stay_under_the_ceiling_and_the_level_recovers_after)
{
    // A pile-up far over full scale once brought up, then quiet again.
    struct row {
        float makeup;
        float level; // of the stored mix
    } rows[] = {{1, 1.0f}, {1 / 0.45f, 0.5f}, {1 / 0.45f, 1.0f}, {4, 0.9f}};
    for (const auto& r : rows) {
        peak_limiter lim({rate, 2, r.makeup, 0.84f, 0.08f});
        auto loud = tone(r.level, 0.3f);
        lim.process(loud.data(), loud.size());
        EXPECT_LE(peak(loud), static_cast<int>(0.84f * 32767) + 1) << r.makeup << " " << r.level;
        EXPECT_GT(peak(loud, loud.size() / 2), static_cast<int>(0.80f * 32767)) << "limited, not muted";

        auto quiet = tone(0.2f / r.makeup, 1.0f);
        lim.process(quiet.data(), quiet.size());
        // Half a second on, the quiet tone is back at its own level.
        EXPECT_NEAR(peak(quiet, quiet.size() / 2), 0.2 * 32767, 0.01 * 32767) << r.makeup << " " << r.level;
    }
}

TEST(limiter, both_sides_are_turned_down_together)
{
    peak_limiter lim({rate, 2, 2, 0.84f, 0.08f});
    auto s = tone(0.9f, 0.1f, 0.25f); // loud left, quiet right
    lim.process(s.data(), s.size());
    // Once limiting, the right keeps its quarter of the left.
    for (std::size_t i = s.size() / 2; i + 1 < s.size(); i += 2)
        if (std::abs(s[i]) > 8000) {
            ASSERT_NEAR(static_cast<double>(s[i + 1]) / s[i], 0.25, 0.01) << i;
        }
}

// The limiter's law, one frame at a time, as the device's stream must hear it
// however the frames are handed over.
std::vector<std::int16_t> limited_frame_by_frame(std::vector<std::int16_t> s, const limiter_def& def)
{
    const float ceiling = def.ceiling * 32767.f;
    const float step = 1 - std::exp(-1.f / std::max(1.f, def.release_seconds * static_cast<float>(def.rate)));
    float gain = 1;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const float peak = std::max(std::fabs(static_cast<float>(s[i]) * def.makeup), std::fabs(static_cast<float>(s[i + 1]) * def.makeup));
        gain += (1 - gain) * step;
        if (peak * gain > ceiling)
            gain = ceiling / peak;
        const float scale = def.makeup * gain;
        for (std::size_t c = i; c < i + 2; ++c)
            s[c] = static_cast<std::int16_t>(std::lrint(std::clamp(static_cast<float>(s[c]) * scale, -ceiling, ceiling)));
    }
    return s;
}

TEST(limiter, a_block_that_cannot_clip_sounds_as_the_frame_by_frame_law_gives_it_at_any_block_size)
{
    // Quiet music, a loud pile-up that is held down, the long way back (where
    // the gain comes to rest a hair under 1) and the music again: the blocks
    // in which the gain cannot move are only scaled, and must give the very
    // samples of the law applied frame by frame.
    std::vector<std::int16_t> in = tone(0.3f * 0.45f, 0.5f);
    for (float level : {0.9f, 0.3f * 0.45f, 0.7f, 0.2f * 0.45f}) {
        const auto part = tone(level, 1.5f, 0.6f);
        in.insert(in.end(), part.begin(), part.end());
    }
    const limiter_def def{rate, 2, 1 / 0.45f, 0.84f, 0.08f};
    const std::vector<std::int16_t> want = limited_frame_by_frame(in, def);
    for (std::size_t block_frames : {1, 7, 1024, 2048, 4096}) {
        peak_limiter lim(def);
        std::vector<std::int16_t> out = in;
        for (std::size_t at = 0; at < out.size(); at += block_frames * 2)
            lim.process(out.data() + at, std::min(block_frames * 2, out.size() - at));
        const auto first = std::mismatch(out.begin(), out.end(), want.begin()).first;
        EXPECT_TRUE(first == out.end()) << "blocks of " << block_frames << " frames: differs at sample " << (first - out.begin());
    }
}

TEST(start_spacing, starts_in_consecutive_frames_sound_a_few_times_a_second)
{
    struct row {
        const char* clip;
        double at;
        bool sounds;
    } rows[] = {
        {"chime", 0.0, true},
        {"chime", 1 / 60.0, false}, // the next frame
        {"chime", 2 / 60.0, false},
        {"cheer", 2 / 60.0, true}, // another clip keeps its own spacing
        {"chime", 3 / 60.0, true}, // 50 ms after the last one that sounded
        {"chime", 4 / 60.0, false},
        {"chime", 1.0, true},
        {"chime", 0.5, true}, // the clock went back: a new world
    };
    start_spacing spacing(0.045);
    for (const auto& r : rows)
        EXPECT_EQ(spacing.admit(r.clip, r.at), r.sounds) << r.clip << " at " << r.at;
}

}
}
