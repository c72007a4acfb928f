#include "look/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace bram::look {
namespace {

constexpr int rate = 44100;

float peak(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    float p = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

float rms(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i, ++n)
        sum += s[i] * s[i];
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.f;
}

// The main frequency of a stretch, from how often it crosses zero upwards.
float crossing_hz(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    int ups = 0;
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0)
            ++ups;
    return static_cast<float>(ups) * rate / static_cast<float>(to - from);
}

TEST(synth, every_sound_is_audible_and_never_clips)
{
    for (const auto& [name, s] : {std::pair{"music", synth_music(rate)}, {"chime", synth_chime(rate)},
             {"cheer", synth_cheer(rate)}}) {
        ASSERT_FALSE(s.empty()) << name;
        float p = peak(s, 0, s.size());
        EXPECT_GT(p, 0.2f) << name;
        EXPECT_LE(p, 1.f) << name;
        for (float v : s)
            ASSERT_TRUE(std::isfinite(v)) << name;
    }
}

TEST(synth, the_music_lasts_a_few_seconds_and_loops_without_a_seam)
{
    auto s = synth_music(rate);
    double seconds = static_cast<double>(s.size()) / rate;
    EXPECT_GE(seconds, 3.0);
    EXPECT_LE(seconds, 12.0);
    // The step from the last sample back to the first is no bigger than the
    // steps inside the loop: the ringing notes carry over the join.
    float largest = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largest);
    EXPECT_GT(rms(s, 0, rate / 10), 0.01f); // sound right at the loop's start
    // No stretch of silence anywhere in the loop.
    for (std::size_t at = 0; at + rate / 4 <= s.size(); at += rate / 4)
        EXPECT_GT(rms(s, at, at + rate / 4), 0.01f) << "at " << at;
}

TEST(synth, the_chime_rings_out)
{
    auto s = synth_chime(rate);
    const std::size_t tenth = rate / 10;
    float start = rms(s, 0, tenth);
    float end = rms(s, s.size() - tenth, s.size());
    EXPECT_GT(start, 0.1f);
    EXPECT_LT(end, start * 0.05f);
    // It starts at once: the loudest moment comes in the first tenth of a second.
    float first = peak(s, 0, tenth);
    EXPECT_FLOAT_EQ(first, peak(s, 0, s.size()));
    EXPECT_LT(std::fabs(s.back()), 0.01f);
}

TEST(synth, the_cheer_rises_note_by_note)
{
    auto s = synth_cheer(rate);
    // Four notes 0.09 s apart; the middle of each stretch is where that note leads.
    float last = 0;
    for (int k = 0; k < 4; ++k) {
        std::size_t from = static_cast<std::size_t>((k * 0.09 + 0.02) * rate);
        std::size_t to = static_cast<std::size_t>((k * 0.09 + 0.08) * rate);
        float hz = crossing_hz(s, from, to);
        EXPECT_GT(hz, last * 1.1f) << "note " << k;
        last = hz;
    }
    EXPECT_LT(std::fabs(s.back()), 0.01f);
}

}
}
