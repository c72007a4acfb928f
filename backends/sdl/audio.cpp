#include "backends/sdl/audio.h"

#include "look/limiter.h"
#include "look/synth.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bram::sdl {

namespace {

constexpr int music_channel = 0;
constexpr int channel_count = 16;
constexpr int one_shot_group = 1;
constexpr int wanted_rate = 44100;
// Clips are stored at this share of their level, so that the mixer's sum of
// music, a cheer and a pile of chimes stays inside 16 bits; the limiter
// restores the level.
constexpr float headroom = 0.45f;
// A new start of a clip fades out its earlier starts still sounding, so
// chimes on a fast trace follow each other instead of adding up.
constexpr int take_over_fade_ms = 60;

void limit_mix(void* self, Uint8* stream, int len)
{
    static_cast<look::peak_limiter*>(self)->process(reinterpret_cast<std::int16_t*>(stream),
        static_cast<std::size_t>(len) / sizeof(std::int16_t));
}

}

sound_player::sound_player(log_fn log) : m_log(log), m_director(std::move(log)) {}

sound_player::~sound_player()
{
    if (m_open) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [name, c] : m_clips)
            if (c->chunk)
                Mix_FreeChunk(c->chunk);
        Mix_CloseAudio();
    }
    if (m_subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool sound_player::open_mixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    m_subsystem = true;
    if (Mix_OpenAudio(wanted_rate, AUDIO_S16SYS, 2, 1024) == 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystem = false;
    return false;
}

bool sound_player::open()
{
    if (!open_mixer()) {
        m_log(std::string("no sound device (") + SDL_GetError() + "); going on silently");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!open_mixer()) {
            m_log(std::string("the silent audio driver failed too (") + SDL_GetError() + "); no sound at all");
            return false;
        }
    }
    m_open = true;
    Mix_QuerySpec(&m_rate, &m_format, &m_channels);
    Mix_AllocateChannels(channel_count);
    Mix_ReserveChannels(1); // the music's channel is never taken by a one-shot clip
    Mix_GroupChannels(music_channel + 1, channel_count - 1, one_shot_group);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_log("sound through '" + std::string(driver ? driver : "?") + "' at " + std::to_string(m_rate) + " Hz");
    if (m_format == AUDIO_S16SYS) {
        m_level = headroom;
        m_limiter = std::make_unique<look::peak_limiter>(look::limiter_def{m_rate, m_channels, 1 / headroom});
    } else {
        m_log("the sound device mixes in another format; playing without the limiter");
    }
    make_clips();
    if (m_limiter)
        Mix_SetPostMix(limit_mix, m_limiter.get());
    return true;
}

void sound_player::make_clips()
{
    auto add = [this](const std::string& name, const std::vector<float>& mono) {
        std::vector<Sint16> s16(mono.size());
        for (std::size_t i = 0; i < mono.size(); ++i)
            s16[i] = static_cast<Sint16>(std::lround(std::clamp(mono[i] * m_level, -1.f, 1.f) * 32767));
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, m_rate, m_format, static_cast<Uint8>(m_channels), m_rate) < 0) {
            m_log("cannot convert sound '" + name + "': " + SDL_GetError());
            return;
        }
        auto c = std::make_unique<clip>();
        const std::size_t bytes = s16.size() * sizeof(Sint16);
        c->pcm.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(c->pcm.data(), s16.data(), bytes);
        cvt.buf = c->pcm.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            m_log("cannot convert sound '" + name + "': " + SDL_GetError());
            return;
        }
        c->pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        c->chunk = Mix_QuickLoad_RAW(c->pcm.data(), static_cast<Uint32>(c->pcm.size()));
        if (c->chunk)
            m_clips[name] = std::move(c);
    };
    add("music", look::synth_music(m_rate));
    add("chime", look::synth_chime(m_rate));
    add("cheer", look::synth_cheer(m_rate));
}

void sound_player::sync(world& w)
{
    if (m_open)
        m_director.sync(w, *this);
}

void sound_player::start_music(const std::string& name, bool loop)
{
    Mix_PlayChannel(music_channel, m_clips.at(name)->chunk, loop ? -1 : 0);
}

void sound_player::stop_music()
{
    Mix_HaltChannel(music_channel);
}

void sound_player::pause_music()
{
    Mix_Pause(music_channel);
}

void sound_player::resume_music()
{
    Mix_Resume(music_channel);
}

void sound_player::set_music_volume(float level)
{
    int volume = static_cast<int>(std::lround(std::clamp(level, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (volume != m_music_volume) {
        Mix_Volume(music_channel, volume);
        m_music_volume = volume;
    }
}

void sound_player::play_one_shot(const std::string& name)
{
    Mix_Chunk* chunk = m_clips.at(name)->chunk;
    for (int c = music_channel + 1; c < channel_count; ++c)
        if (Mix_Playing(c) && Mix_GetChunk(c) == chunk && Mix_FadingChannel(c) != MIX_FADING_OUT)
            Mix_FadeOutChannel(c, take_over_fade_ms);
    if (Mix_PlayChannel(-1, chunk, 0) >= 0)
        return;
    // Every channel busy: the oldest sound gives way.
    int oldest = Mix_GroupOldest(one_shot_group);
    if (oldest >= 0) {
        Mix_HaltChannel(oldest);
        Mix_PlayChannel(oldest, chunk, 0);
    }
}

}
