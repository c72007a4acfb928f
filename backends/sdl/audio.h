#pragma once
// Sound on the desktop through SDL_mixer: the clips are synthesised at
// start-up; one-shot clips play when the world reports them started (a new
// start of a clip fades out its earlier ones), and the background music
// loops on its own channel while the music entity's audio source is
// switched on. The mix passes a peak limiter, so it never clips.
#include "look/limiter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace bram {
class world;
}

namespace bram::sdl {

class sound_player {
public:
    using log_fn = std::function<void(const std::string&)>;
    explicit sound_player(log_fn log);
    ~sound_player();
    sound_player(const sound_player&) = delete;
    sound_player& operator=(const sound_player&) = delete;

    // Opens the mixer, falling back to the silent "dummy" driver when there
    // is no sound device. False when not even that works; the app then runs
    // without sound.
    bool open();
    // Plays what the last frame started and follows the music switch.
    void sync(world& w);
    bool music_playing() const { return m_music_state == music_state::playing; }

private:
    struct clip {
        std::vector<unsigned char> pcm; // in the mixer's own format
        Mix_Chunk* chunk = nullptr;
    };
    enum class music_state { stopped, playing, paused };

    bool open_mixer();
    void make_clips();
    Mix_Chunk* find(const std::string& name);
    // Plays a one-shot clip, fading out its earlier starts still sounding.
    void play_one_shot(Mix_Chunk* chunk);

    log_fn m_log;
    bool m_open = false;
    bool m_subsystem = false;
    int m_rate = 0;
    unsigned short m_format = 0;
    int m_channels = 0;
    std::map<std::string, std::unique_ptr<clip>> m_clips;
    std::map<std::string, bool> m_missing_logged;
    music_state m_music_state = music_state::stopped;
    std::string m_music_clip;
    int m_music_volume = -1;
    float m_level = 1; // the share of full level the clips are stored at
    std::unique_ptr<look::peak_limiter> m_limiter;
    look::start_spacing m_spacing;
};

}
