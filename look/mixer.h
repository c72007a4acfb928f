#pragma once
// The sound mix, apart from the device that plays it: mono 16-bit clips on a
// few channels (the first kept for the music), each at its own volume and
// fade, summed into interleaved 16-bit frames and held inside 16 bits. The
// device's callback calls mix() and then the peak limiter. Plain C++: no SDL.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bram::look {

class clip_mixer {
public:
    // `channels`: interleaved samples a frame of the output (the clips are mono);
    // `one_shots`: how many one-shot clips may sound at once.
    clip_mixer(int channels, int one_shots);

    // Adds a clip (mono samples); returns its number.
    int add_clip(std::vector<std::int16_t> mono);
    std::size_t clip_count() const { return m_clips.size(); }

    void play_music(int clip, bool loop);
    void stop_music();
    void pause_music();
    void resume_music();
    // The music's level, 0..1.
    void set_music_volume(float level);
    // Plays a clip once, fading out over `fade_frames` its earlier starts
    // still sounding; when every channel is busy the oldest gives way.
    void play_one_shot(int clip, int fade_frames);

    // Fills `frames` frames of `out` with the mix.
    void mix(std::int16_t* out, std::size_t frames);
    // Nothing sounds: no music playing and no one-shot clip left.
    bool silent() const;

private:
    struct voice {
        const std::vector<std::int16_t>* clip = nullptr; // null: the channel is free
        std::size_t at = 0;                              // the next sample
        bool loop = false;
        bool paused = false;
        int volume = 256;                                // of 256
        int fade_left = 0;                               // frames of the fade-out still to come
        int fade_frames = 0;                             // 0: not fading
        std::uint64_t started = 0;
    };
    void play(voice& v, int clip, bool loop);
    // No one-shot clip is sounding (the music aside).
    bool no_clip_playing() const;
    // mix() while only the music sounds and it is not fading.
    void mix_music_alone(std::int16_t* out, std::size_t frames);
    // Hands `take` the voice's samples for the next `frames` frames, a stretch of
    // its clip at a time (where in the block, the samples, how many), looping
    // or ending as the voice does; returns the frames it covered.
    template <typename Take> static std::size_t take_stretches(voice& v, std::size_t frames, Take&& take);

    int m_channels;
    std::vector<std::unique_ptr<std::vector<std::int16_t>>> m_clips; // stable while a voice points at one
    voice m_music;
    std::vector<voice> m_one_shots;
    std::uint64_t m_starts = 0;
    std::vector<std::int32_t> m_sum;
};

}
