// The main menu: the music switch, its memory across restarts, the music
// entity that lives across screens, and the store links.
#include "navigation/parental_gate.h"
#include "tests/support/gate_steps.h"
#include "system/prefs/sqlite_prefs.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_world.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bram::testing {
namespace {

using json = nlohmann::json;

// Drives the main menu in a simulated world: each test loads the Intro screen, presses buttons by
// path, then reads back entities, preferences and recorded calls. The music tests hold three
// things together: the audio source on the entity tagged "music", the pair of Music_On and
// Music_Off buttons, and the stored "bgm" number, where 0 or nothing stored means playing and
// other values mean silent. Preferences must be set before the screen loads, because the start-up
// choice is made then. The remaining tests follow store links through the gate to the host, and
// category buttons to their screens.
bool music_on(test_world& t) { return t.w->entities().first_with_tag("music")->get<audio_source>()->enabled; }
bool shown(test_world& t, const char* path) { return t.e(path).active_self(); }

class main_menu : public ::testing::Test {
protected:
    main_menu() { t.add_content_screens(); }
    // A negative bgm leaves the preferences untouched, so a stored negative value has to be set
    // directly. A failed load ends only this helper, not the test that called it.
    void start(int bgm = -1)
    {
        if (bgm >= 0)
            t.prefs.set_int("bgm", bgm);
        ASSERT_TRUE(t.load("Intro"));
    }
    test_world t;
};

TEST_F(main_menu, the_stored_choice_decides_the_music_and_the_button_at_start)
{
    struct c {
        int bgm; // -1: never stored
        bool plays;
    };
    for (auto x : {c{-1, true}, c{0, true}, c{1, false}, c{2, false}, c{-7, false}}) {
        SCOPED_TRACE(x.bgm);
        // A world per case keeps one case's stored number out of the next; the "never stored" case
        // depends on it.
        test_world fresh;
        fresh.add_content_screens();
        if (x.bgm != -1)
            fresh.prefs.set_int("bgm", x.bgm);
        ASSERT_TRUE(fresh.load("Intro"));
        EXPECT_EQ(music_on(fresh), x.plays);
        EXPECT_EQ(shown(fresh, "Buttons/Music_Off"), x.plays) << "the button that switches the music off shows while it plays";
        EXPECT_EQ(shown(fresh, "Buttons/Music_On"), !x.plays);
        // The button shown pictures the music's state, not the press's effect.
        const char* showing = x.plays ? "Buttons/Music_Off" : "Buttons/Music_On";
        EXPECT_EQ(fresh.e(showing).get<sprite_renderer>()->picture.text(), x.plays ? "button:music_playing" : "button:music_muted");
    }
}

TEST_F(main_menu, the_toggle_follows_the_audio_source_and_stores_its_choice)
{
    // Starts silent from 2 rather than 1, so the presses below also show that the toggle writes
    // only 0 or 1 whatever was there before.
    start(2);
    t.press("Buttons/Music_On");
    EXPECT_TRUE(music_on(t));
    EXPECT_EQ(t.prefs.get_int("bgm"), 0);
    t.press("Buttons/Music_Off");
    EXPECT_FALSE(music_on(t));
    EXPECT_EQ(t.prefs.get_int("bgm"), 1);
    EXPECT_TRUE(shown(t, "Buttons/Music_On"));
    EXPECT_FALSE(shown(t, "Buttons/Music_Off"));
    t.press("Buttons/Music_On");
    EXPECT_EQ(t.prefs.get_int("bgm"), 0);
    // The stored value follows the source, not the previous value.
    t.prefs.set_int("bgm", 5);
    // The source is playing while 5 is stored. A toggle working from the stored number would take
    // 5 as silent and write 0; working from the source it mutes and writes 1.
    t.press("Buttons/Music_Off");
    EXPECT_EQ(t.prefs.get_int("bgm"), 1);
}

TEST_F(main_menu, the_choice_survives_a_restart)
{
    // The process id keeps test processes running at the same time out of each other's database.
    auto dir = std::filesystem::temp_directory_path() / ("bram-music-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        app_log log;
        auto store = sqlite_prefs::open(dir / "prefs.db", log);
        // The world borrows the store by raw pointer, so it is declared after it and destroyed
        // first. The block's end lets go of the store before the next one opens the same file.
        test_world run(store.get());
        run.add_content_screens();
        ASSERT_TRUE(run.load("Intro"));
        run.press("Buttons/Music_Off");
    }
    {
        app_log log;
        auto store = sqlite_prefs::open(dir / "prefs.db", log);
        test_world run(store.get());
        run.add_content_screens();
        ASSERT_TRUE(run.load("Intro"));
        EXPECT_FALSE(music_on(run));
        EXPECT_TRUE(shown(run, "Buttons/Music_On"));
    }
    std::filesystem::remove_all(dir);
}

TEST_F(main_menu, without_a_music_entity_the_matching_button_still_shows)
{
    std::ifstream in(std::string(BRAM_CONTENT_DIR) + "/screens/Intro.json");
    std::stringstream text;
    text << in.rdbuf();
    json intro = json::parse(text.str());
    auto& list = intro["entities"];
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)["name"] == "Audio_Manager") {
            // Erasing invalidates the iterator, so the loop must stop here.
            list.erase(it);
            break;
        }
    t.add_screen("Silent_Intro", intro);
    // With 1 stored and no source to ask, the button can only come from the preference.
    t.prefs.set_int("bgm", 1);
    ASSERT_TRUE(t.load("Silent_Intro"));
    EXPECT_TRUE(shown(t, "Buttons/Music_On"));
    EXPECT_FALSE(shown(t, "Buttons/Music_Off"));
    EXPECT_TRUE(t.log.contains("intro.start on 'Main_Menu' ended: no entity tagged 'music'"));
    t.press("Buttons/Music_On");
    EXPECT_EQ(t.prefs.get_int("bgm"), 1) << "the toggle stores nothing";
    EXPECT_TRUE(shown(t, "Buttons/Music_On"));
}

TEST_F(main_menu, one_music_entity_plays_on_across_any_number_of_screen_changes)
{
    start();
    entity_id first = t.w->entities().first_with_tag("music")->id();
    t.frame();
    // Taken after a first frame, so that sounds begun on arrival belong to the baseline.
    std::size_t sounds = t.w->calls().sounds_started_total();
    // Intro comes twice a round, 40 times in all, since returning there is where a second music
    // entity could appear.
    const char* walk[] = {"English_1", "Intro", "mei_3", "uyir_mei_all", "BlackBoard", "Intro"};
    for (int round = 0; round < 20; ++round) {
        for (const char* s : walk) {
            t.w->request_load(s);
            t.frame();
            ASSERT_EQ(t.w->entities().all_with_tag("music").size(), 1u) << s;
            // The count alone would accept an old entity swapped for a new one; the unchanged id
            // rules that out.
            ASSERT_EQ(t.w->entities().first_with_tag("music")->id(), first);
        }
    }
    EXPECT_EQ(t.w->calls().sounds_started_total(), sounds) << "the music never restarted";
    EXPECT_TRUE(music_on(t));
}

TEST_F(main_menu, the_store_links_open_exactly_these_urls_behind_the_parental_gate)
{
    start();
    recording_host h;
    t.w->set_host(&h);
    for (const char* b : {"Buttons/Rate", "Buttons/More_Apps", "Buttons/Fruits_App"}) {
        t.press(b);
        // The gate must be passed before the next press, as an open gate keeps touches from the
        // menu's buttons.
        pass_gate(t);
    }
    std::vector<std::string> urls;
    for (const auto& c : t.w->calls().kept())
        if (c.kind == "open_url")
            urls.push_back(c.detail);
    std::vector<std::string> want = {"market://details?id=com.Morvanta.Pebblewick", "market://details?id=com.morvanta.Tessaloom",
        "market://details?id=com.Morvanta.Orchardmoss"};
    EXPECT_EQ(urls, want);
    EXPECT_EQ(h.urls, want) << "each link is handed to the host as well as recorded";
    // The host is a local that dies before the fixture's world, so the world must drop its pointer
    // first.
    t.w->set_host(nullptr);
}

TEST_F(main_menu, the_category_buttons_open_their_menus)
{
    struct c {
        const char* button;
        const char* loads;
    };
    for (auto x : {c{"Buttons/English", "English_Intro"}, c{"Buttons/Numbers", "Numbers_All"}, c{"Buttons/Shapes", "Shapes_All"},
             c{"Buttons/Tamil", "Tamil_All"}, c{"Buttons/Board", "BlackBoard"}}) {
        // Loads Intro afresh each time, because the previous press left the same world on another
        // screen.
        start();
        t.press(x.button);
        EXPECT_EQ(t.w->current_screen(), x.loads);
    }
}

}
}
