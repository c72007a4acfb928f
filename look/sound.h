#pragma once
// What the sounds of a step are, apart from the device that plays them: the
// background music follows the switch of the music entity's audio source,
// and the one-shot clips the world reports started play, starts of one clip
// closer than a moment making one sound. The sink is the backend's mixer.
#include "look/limiter.h"

#include <functional>
#include <map>
#include <string>

namespace bram {
class world;
}

namespace bram::look {

// A mixer with one channel kept for the music and the others for one-shot clips.
class sound_sink {
public:
    virtual ~sound_sink() = default;
    // Whether a clip of that name was made.
    virtual bool has(const std::string& clip) const = 0;
    virtual void start_music(const std::string& clip, bool loop) = 0;
    virtual void stop_music() = 0;
    virtual void pause_music() = 0;
    virtual void resume_music() = 0;
    // The music's level, 0..1; asked every step, so a sink passes on only changes.
    virtual void set_music_volume(float level) = 0;
    // Plays a one-shot clip, fading out its earlier starts still sounding.
    virtual void play_one_shot(const std::string& clip) = 0;
};

class sound_director {
public:
    using log_fn = std::function<void(const std::string&)>;
    explicit sound_director(log_fn log);

    // Plays what the last step started and follows the music switch.
    void sync(world& w, sound_sink& sink);
    bool music_playing() const { return m_music_state == music_state::playing; }

private:
    enum class music_state { stopped, playing, paused };
    // Whether the sink has the clip; a missing one is logged once.
    bool find(const sound_sink& sink, const std::string& name);

    log_fn m_log;
    std::map<std::string, bool> m_missing_logged;
    music_state m_music_state = music_state::stopped;
    std::string m_music_clip;
    start_spacing m_spacing;
};

}
