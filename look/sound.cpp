/*
 * Turns the world's state after a step into calls on a sink. A sync first moves the music between
 * stopped, playing and paused, then goes through the started clips, where the remembered music
 * clip is left out.
 */
#include "look/sound.h"

#include "engine/builtins.h"
#include "engine/world.h"

namespace bram::look {

namespace {

// Starts of one clip closer than this make one sound.
constexpr double min_restart_seconds = 0.045;

}

sound_director::sound_director(log_fn log) : m_log(std::move(log)), m_spacing(min_restart_seconds) {}

bool sound_director::find(const sound_sink& sink, const std::string& name)
{
    if (sink.has(name))
        return true;
    if (!m_missing_logged[name]) {
        m_missing_logged[name] = true;
        m_log("no sound named '" + name + "'");
    }
    return false;
}

void sound_director::sync(world& w, sound_sink& sink)
{
    // The music follows the switch of the first music entity's audio source.
    audio_source* music = nullptr;
    if (entity* e = w.entities().first_with_tag("music"))
        music = e->get<audio_source>();
    const bool want = music && music->enabled && !music->clip.empty();
    if (want) {
        // Stopping here lets the stopped branch below start the new clip in the same call.
        if (m_music_state == music_state::playing && music->clip != m_music_clip) {
            sink.stop_music();
            m_music_state = music_state::stopped;
        }
        if (m_music_state == music_state::paused) {
            sink.resume_music();
            m_music_state = music_state::playing;
        } else if (m_music_state == music_state::stopped) {
            // A missing clip leaves the state stopped, so the next sync looks for it again.
            if (find(sink, music->clip)) {
                sink.start_music(music->clip, music->loop);
                m_music_state = music_state::playing;
                m_music_clip = music->clip;
            }
        }
        sink.set_music_volume(music->volume);
    } else if (m_music_state == music_state::playing) {
        // Also reached when the entity or its clip name is gone; m_music_clip stays set for the
        // resume.
        sink.pause_music();
        m_music_state = music_state::paused;
    }

    // One-shot clips: the world lists them only when their source was on.
    for (const auto& name : w.calls().sounds_started()) {
        if (name == m_music_clip || (music && name == music->clip))
            continue;
        // Missing clips never reach the spacing; starts 0.03 s apart are under 0.045 and sound
        // once.
        if (find(sink, name) && m_spacing.admit(name, w.time()))
            sink.play_one_shot(name);
    }
}

}
