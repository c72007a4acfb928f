#include "look/sound.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace bram::look {
namespace {

using bram::testing::test_world;

// A mixer that writes down what it is asked to do.
class recording_sink final : public sound_sink {
public:
    bool has(const std::string& clip) const override { return clips.count(clip) != 0; }
    void start_music(const std::string& clip, bool loop) override { calls.push_back("start " + clip + (loop ? " looped" : "")); }
    void stop_music() override { calls.push_back("stop"); }
    void pause_music() override { calls.push_back("pause"); }
    void resume_music() override { calls.push_back("resume"); }
    void set_music_volume(float level) override { volume = level; }
    void play_one_shot(const std::string& clip) override { calls.push_back("one-shot " + clip); }

    std::set<std::string> clips{"music", "chime", "cheer"};
    std::vector<std::string> calls;
    float volume = -1;
};

// The main menu's music switch, pressed off and on: the music pauses and
// goes on where it was, it is never started twice nor played as a one-shot.
TEST(sound, the_music_follows_its_switch_pausing_and_resuming)
{
    test_world t;
    t.add_content_screens();
    ASSERT_TRUE(t.load("Intro"));
    recording_sink sink;
    std::vector<std::string> log;
    sound_director director([&](const std::string& s) { log.push_back(s); });
    auto step = [&](auto&& act) {
        act();
        director.sync(*t.w, sink);
    };
    // A press and a frame after it, the sink's calls from them.
    auto press = [&](const char* path) {
        sink.calls.clear();
        step([&] { t.down_at(path); });
        step([&] { t.up(); });
        step([&] { t.frame(); });
        return sink.calls;
    };
    step([&] { t.frame(); });
    EXPECT_EQ(sink.calls, std::vector<std::string>{"start music looped"});
    EXPECT_FLOAT_EQ(sink.volume, 0.5f);
    EXPECT_TRUE(director.music_playing());

    EXPECT_EQ(press("Buttons/Music_Off"), std::vector<std::string>{"pause"});
    EXPECT_FALSE(director.music_playing());
    EXPECT_EQ(press("Buttons/Music_On"), std::vector<std::string>{"resume"});
    EXPECT_TRUE(log.empty());
}

// Without the clip in the mixer nothing plays, and the log says so once.
TEST(sound, a_missing_clip_is_logged_once_and_not_played)
{
    test_world t;
    t.add_content_screens();
    ASSERT_TRUE(t.load("Intro"));
    recording_sink sink;
    sink.clips.clear();
    std::vector<std::string> log;
    sound_director director([&](const std::string& s) { log.push_back(s); });
    for (int i = 0; i < 3; ++i) {
        t.frame();
        director.sync(*t.w, sink);
    }
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_FALSE(director.music_playing());
    EXPECT_EQ(log, std::vector<std::string>{"no sound named 'music'"});
}

// The fastest trace of the A chimes at every dot, a frame apart: the sink
// hears a few of them, spaced, not one a frame.
TEST(sound, chimes_a_frame_apart_reach_the_mixer_spaced)
{
    test_world t;
    t.add_content_screens();
    ASSERT_TRUE(t.load("English_1"));
    recording_sink sink;
    sound_director director([](const std::string&) {});
    std::vector<double> chimes;
    std::size_t started = 0;
    auto step = [&](auto&& act) {
        act();
        for (const auto& s : t.w->calls().sounds_started())
            started += s == "chime";
        const std::size_t before = sink.calls.size();
        director.sync(*t.w, sink);
        for (std::size_t i = before; i < sink.calls.size(); ++i)
            if (sink.calls[i] == "one-shot chime")
                chimes.push_back(t.w->time());
    };
    step([&] { t.frame(); });
    step([&] { t.down_at("Glyph/Dots/dot_1"); });
    for (int k = 2; k <= 17; ++k)
        step([&] { t.move_to("Glyph/Dots/dot_" + std::to_string(k)); });
    ASSERT_GT(started, 10u) << "the trace chimes at its dots";
    ASSERT_GE(chimes.size(), 2u);
    EXPECT_LT(chimes.size(), started);
    for (std::size_t i = 1; i < chimes.size(); ++i)
        EXPECT_GE(chimes[i] - chimes[i - 1], 0.045 - 1e-9) << i;
}

}
}
