#pragma once
// Sound on the desktop through SDL_mixer: the clips are synthesised at
// start-up; the look's sound director says what plays (one-shot clips when
// the world reports them started, the background music on its own channel
// while the music entity's audio source is switched on) and this sink plays
// it: a new start of a clip fades out its earlier ones. The mix passes a
// peak limiter, so it never clips.
#include "look/limiter.h"
#include "look/sound.h"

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

class sound_player final : public look::sound_sink {
public:
    using log_fn = std::function<void(const std::string&)>;
    explicit sound_player(log_fn log);
    ~sound_player() override;
    sound_player(const sound_player&) = delete;
    sound_player& operator=(const sound_player&) = delete;

    // Opens the mixer, falling back to the silent "dummy" driver when there
    // is no sound device. False when not even that works; the app then runs
    // without sound.
    bool open();
    // Plays what the last frame started and follows the music switch.
    void sync(world& w);
    bool music_playing() const { return m_director.music_playing(); }

    bool has(const std::string& clip) const override { return m_clips.count(clip) != 0; }
    void start_music(const std::string& clip, bool loop) override;
    void stop_music() override;
    void pause_music() override;
    void resume_music() override;
    void set_music_volume(float level) override;
    void play_one_shot(const std::string& clip) override;

private:
    struct clip {
        std::vector<unsigned char> pcm; // in the mixer's own format
        Mix_Chunk* chunk = nullptr;
    };

    bool open_mixer();
    void make_clips();

    log_fn m_log;
    bool m_open = false;
    bool m_subsystem = false;
    int m_rate = 0;
    unsigned short m_format = 0;
    int m_channels = 0;
    std::map<std::string, std::unique_ptr<clip>> m_clips;
    int m_music_volume = -1;
    float m_level = 1; // the share of full level the clips are stored at
    std::unique_ptr<look::peak_limiter> m_limiter;
    look::sound_director m_director;
};

}
