#include "backends/sdl/audio.h"

#include "look/synth.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace bram::sdl {

namespace {

constexpr int one_shot_channels = 15;
constexpr int wanted_rate = 44100;
constexpr int output_channels = 2;
// Clips are stored at this share of their level, so that the mixer's sum of
// music, a cheer and a pile of chimes stays inside 16 bits; the limiter
// restores the level.
constexpr float headroom = 0.45f;
// A new start of a clip fades out its earlier starts still sounding, so
// chimes on a fast trace follow each other instead of adding up.
constexpr int take_over_fade_ms = 60;

// Holds the device's callback off while the mix is changed.
class device_lock {
public:
    explicit device_lock(SDL_AudioDeviceID d) : m_device(d) { SDL_LockAudioDevice(m_device); }
    ~device_lock() { SDL_UnlockAudioDevice(m_device); }
    device_lock(const device_lock&) = delete;
    device_lock& operator=(const device_lock&) = delete;

private:
    SDL_AudioDeviceID m_device;
};

}

sound_player::sound_player(log_fn log) : m_log(log), m_director(std::move(log)) {}

sound_player::~sound_player()
{
    if (m_device)
        SDL_CloseAudioDevice(m_device);
    if (m_subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sound_player::fill(void* self, std::uint8_t* stream, int len)
{
    auto& p = *static_cast<sound_player*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t samples = static_cast<std::size_t>(len) / sizeof(std::int16_t);
    p.m_mixer->mix(out, samples / output_channels);
    p.m_limiter->process(out, samples);
}

bool sound_player::open_device()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    m_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = wanted_rate;
    want.format = AUDIO_S16SYS;
    want.channels = output_channels;
    // About 46 ms a buffer: the audio thread wakes some 22 times a second, and a
    // touch's sound still starts within a blink.
    want.samples = 2048;
    want.callback = fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    // SDL converts to whatever the device takes: the mix is always 16-bit stereo at the wanted rate.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (m_device != 0) {
        m_rate = got.freq;
        return true;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystem = false;
    return false;
}

bool sound_player::open()
{
    m_mixer = std::make_unique<look::clip_mixer>(output_channels, one_shot_channels);
    if (!open_device()) {
        m_log(std::string("no sound device (") + SDL_GetError() + "); going on silently");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!open_device()) {
            m_log(std::string("the silent audio driver failed too (") + SDL_GetError() + "); no sound at all");
            return false;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_log("sound through '" + std::string(driver ? driver : "?") + "' at " + std::to_string(m_rate) + " Hz");
    m_limiter = std::make_unique<look::peak_limiter>(look::limiter_def{m_rate, output_channels, 1 / headroom});
    make_clips();
    return true;
}

void sound_player::make_clips()
{
    auto add = [this](const std::string& name, const std::vector<float>& mono) {
        std::vector<std::int16_t> s16(mono.size());
        for (std::size_t i = 0; i < mono.size(); ++i)
            s16[i] = static_cast<std::int16_t>(std::lround(std::clamp(mono[i] * headroom, -1.f, 1.f) * 32767));
        m_clips[name] = m_mixer->add_clip(std::move(s16));
    };
    // Made before the device first plays: the callback never sees the list change.
    add("music", look::synth_music(m_rate));
    add("chime", look::synth_chime(m_rate));
    add("cheer", look::synth_cheer(m_rate));
}

void sound_player::sync(world& w)
{
    if (!m_device)
        return;
    bool silent = false;
    {
        device_lock lock(m_device);
        m_director.sync(w, *this);
        silent = m_mixer->silent();
    }
    // The device stands still while nothing sounds.
    if (silent != m_paused) {
        m_paused = silent;
        SDL_PauseAudioDevice(m_device, silent ? 1 : 0);
    }
}

void sound_player::start_music(const std::string& name, bool loop)
{
    m_mixer->play_music(m_clips.at(name), loop);
}

void sound_player::stop_music()
{
    m_mixer->stop_music();
}

void sound_player::pause_music()
{
    m_mixer->pause_music();
}

void sound_player::resume_music()
{
    m_mixer->resume_music();
}

void sound_player::set_music_volume(float level)
{
    if (level != m_music_volume) {
        m_mixer->set_music_volume(level);
        m_music_volume = level;
    }
}

void sound_player::play_one_shot(const std::string& name)
{
    m_mixer->play_one_shot(m_clips.at(name), m_rate * take_over_fade_ms / 1000);
}

}
