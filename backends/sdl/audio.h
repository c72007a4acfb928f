#pragma once
// Sound on the desktop through SDL's audio device: the clips are synthesised
// at start-up; the look's sound director says what plays (one-shot clips
// when the world reports them started, the background music on its own
// channel while the music entity's audio source is switched on) and this
// sink plays it through the look's mixer: a new start of a clip fades out
// its earlier ones. The mix passes a peak limiter, so it never clips.
#include "look/limiter.h"
#include "look/mixer.h"
#include "look/sound.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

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

    // Opens the sound device, falling back to the silent "dummy" driver when
    // there is none. False when not even that works; the app then runs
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
    bool open_device();
    void make_clips();
    // Runs on the device's thread: the mix, then the limiter.
    static void fill(void* self, std::uint8_t* stream, int len);

    log_fn m_log;
    bool m_subsystem = false;
    std::uint32_t m_device = 0;
    bool m_paused = true;
    int m_rate = 0;
    std::map<std::string, int> m_clips;
    float m_music_volume = -1;
    std::unique_ptr<look::clip_mixer> m_mixer;
    std::unique_ptr<look::peak_limiter> m_limiter;
    look::sound_director m_director;
};

}
