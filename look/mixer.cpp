/*
 * Mixes one music voice and a fixed set of one-shot voices into interleaved output. Starting a
 * clip points a voice at its samples; each mix then moves the voices on and frees those whose clip
 * or fade has ended. Volumes are whole numbers out of 256, and the sum is kept in 32 bits until
 * the final clamp. No lock is taken here, so calls from other threads must be kept apart from
 * mix().
 */
#include "look/mixer.h"

#include <algorithm>
#include <cmath>

namespace bram::look {

// At least one one-shot voice must exist, since play_one_shot() falls back on the oldest one.
clip_mixer::clip_mixer(int channels, int one_shots)
    : m_channels(std::max(1, channels)), m_one_shots(static_cast<std::size_t>(std::max(1, one_shots)))
{
}

// The number is the clip's index; clips are not removed, so it stays valid.
int clip_mixer::add_clip(std::vector<std::int16_t> mono)
{
    m_clips.push_back(std::make_unique<std::vector<std::int16_t>>(std::move(mono)));
    return static_cast<int>(m_clips.size()) - 1;
}

void clip_mixer::play(voice& v, int clip, bool loop)
{
    // The volume outlives the reset, so a level set earlier holds for the next music. Position,
    // pause and fade start afresh.
    const int volume = v.volume;
    v = {};
    v.volume = volume;
    // The voice is already cleared here, so a bad number leaves it free. An empty clip must not
    // get through: looped, it would keep take_stretches() going round without covering a frame.
    if (clip < 0 || static_cast<std::size_t>(clip) >= m_clips.size() || m_clips[static_cast<std::size_t>(clip)]->empty())
        return;
    v.clip = m_clips[static_cast<std::size_t>(clip)].get();
    v.loop = loop;
    v.started = ++m_starts;
}

void clip_mixer::play_music(int clip, bool loop)
{
    play(m_music, clip, loop);
}

void clip_mixer::stop_music()
{
    m_music.clip = nullptr;
}

void clip_mixer::pause_music()
{
    // The position stays where it is, as mix() skips a paused voice.
    m_music.paused = true;
}

void clip_mixer::resume_music()
{
    m_music.paused = false;
}

void clip_mixer::set_music_volume(float level)
{
    m_music.volume = static_cast<int>(std::lround(std::clamp(level, 0.f, 1.f) * 256));
}

void clip_mixer::play_one_shot(int clip, int fade_frames)
{
    const std::vector<std::int16_t>* wanted =
        clip >= 0 && static_cast<std::size_t>(clip) < m_clips.size() ? m_clips[static_cast<std::size_t>(clip)].get() : nullptr;
    voice* free = nullptr;
    voice* oldest = nullptr;
    for (voice& v : m_one_shots) {
        if (!v.clip) {
            if (!free)
                free = &v;
            continue;
        }
        // A voice already fading is left alone, so quick repeats don't stretch its fade. With
        // `fade_frames` 0 the earlier starts play on in full.
        if (v.clip == wanted && v.fade_frames == 0 && fade_frames > 0) {
            v.fade_frames = fade_frames;
            v.fade_left = fade_frames;
        }
        if (!oldest || v.started < oldest->started)
            oldest = &v;
    }
    play(free ? *free : *oldest, clip, false);
}

bool clip_mixer::no_clip_playing() const
{
    return std::none_of(m_one_shots.begin(), m_one_shots.end(), [](const voice& v) { return v.clip != nullptr; });
}

bool clip_mixer::silent() const
{
    // Music that is paused or at volume 0 counts as silent, though at volume 0 mix() still moves
    // it on.
    if (m_music.clip && !m_music.paused && m_music.volume > 0)
        return false;
    return no_clip_playing();
}

template <typename Take> std::size_t clip_mixer::take_stretches(voice& v, std::size_t frames, Take&& take)
{
    const std::vector<std::int16_t>& s = *v.clip;
    std::size_t i = 0;
    while (i < frames) {
        // The end is noticed only when more samples are wanted, so a clip ending exactly with a
        // block keeps its voice until the next one. A looping clip of 100 samples at 90, asked for
        // 30 frames, gives stretches of 10 and 20 and stops at 20.
        if (v.at >= s.size()) {
            if (!v.loop) {
                v.clip = nullptr;
                break;
            }
            v.at = 0;
        }
        const std::size_t n = std::min(frames - i, s.size() - v.at);
        take(i, s.data() + v.at, n);
        v.at += n;
        i += n;
    }
    return i;
}

void clip_mixer::mix_music_alone(std::int16_t* out, std::size_t frames)
{
    const std::size_t channels = static_cast<std::size_t>(m_channels);
    const int gain = m_music.volume;
    const std::size_t done = take_stretches(m_music, frames, [&](std::size_t at, const std::int16_t* from, std::size_t n) {
        std::int16_t* to = out + at * channels;
        for (std::size_t k = 0; k < n; ++k) {
            const auto sample = static_cast<std::int16_t>(std::clamp<std::int32_t>(from[k] * gain / 256, -32768, 32767));
            for (std::size_t c = 0; c < channels; ++c)
                to[k * channels + c] = sample;
        }
    });
    // When the music ends inside the block, the rest must be zeroed or old buffer contents would
    // sound.
    std::fill(out + done * channels, out + frames * channels, std::int16_t{0});
}

void clip_mixer::mix(std::int16_t* out, std::size_t frames)
{
    // The music alone, as on a screen left untouched: the same samples, without the sum in between.
    if (m_music.clip && !m_music.paused && m_music.fade_frames == 0 && no_clip_playing()) {
        mix_music_alone(out, frames);
        return;
    }
    // Zeroed for each block, because the voices add to it.
    m_sum.assign(frames, 0);
    auto add = [&](voice& v) {
        if (!v.clip || v.paused)
            return;
        const std::vector<std::int16_t>& s = *v.clip;
        if (v.fade_frames == 0) {
            // Not fading: one gain for the whole block, taken a stretch of the clip at a time.
            const int gain = v.volume;
            take_stretches(v, frames, [&](std::size_t at, const std::int16_t* from, std::size_t n) {
                std::int32_t* to = m_sum.data() + at;
                for (std::size_t k = 0; k < n; ++k)
                    to[k] += from[k] * gain / 256;
            });
            return;
        }
        // A fading voice goes frame by frame, as its gain changes with each one.
        for (std::size_t i = 0; i < frames; ++i) {
            if (v.at >= s.size()) {
                if (!v.loop) {
                    v.clip = nullptr;
                    return;
                }
                v.at = 0;
            }
            int gain = v.volume;
            if (v.fade_frames > 0) {
                if (v.fade_left <= 0) {
                    v.clip = nullptr;
                    return;
                }
                // The gain falls in a straight line: volume 256 over 4 frames gives 256, 192, 128
                // and 64, and the next frame frees the voice.
                gain = gain * v.fade_left / v.fade_frames;
                --v.fade_left;
            }
            m_sum[i] += s[v.at++] * gain / 256;
        }
    };
    add(m_music);
    for (voice& v : m_one_shots)
        add(v);
    const std::size_t channels = static_cast<std::size_t>(m_channels);
    for (std::size_t i = 0; i < frames; ++i) {
        // Clamped only after all voices are in: two samples of 30000 sum to 60000 and come out as
        // 32767, while opposite peaks can still cancel.
        const auto sample = static_cast<std::int16_t>(std::clamp<std::int32_t>(m_sum[i], -32768, 32767));
        for (std::size_t c = 0; c < channels; ++c)
            out[i * channels + c] = sample;
    }
}

}
