// The category menus and the back key: what each operation loads, and
// which ad hooks it runs.
#include "tests/support/interstitial_count.h"
#include "tests/support/test_world.h"

namespace bram::testing {
namespace {

using json = nlohmann::json;

// A screen with every menu component on "Menu", a back key, and the two ad
// entities unless left out. Every screen a menu can load exists as an empty one.
class menus : public ::testing::Test {
protected:
    // Builds the screen "Here" in a new world and loads it. The two flags leave out the entities
    // that the ad hooks look up, which is how the tests see what an operation does without them.
    // Preferences, log and the interstitial count all start over with each call.
    void open(bool with_ad_manager, bool with_audio_manager, const std::string& back_val = "")
    {
        // A fresh world each time, so no music entity kept from an earlier screen stands in.
        fresh();
        // All five managers sit on one entity, so run() can pick any of them by class name.
        // json::array states outright that the list is an array, since nlohmann reads a braced
        // list of string-led pairs as an object.
        json menu = {{"name", "Menu"},
            {"components", json::array({{{"class", "english_manager"}}, {{"class", "number_manager"}}, {{"class", "shape_manager"}},
                               {{"class", "tamil_manager"}}, {{"class", "mei_manager"}}})}};
        json entities = json::array({menu, {{"name", "Back_Key"}, {"components", {{{"class", "back_nav"}, {"val", back_val}}}}}});
        if (with_ad_manager)
            entities.push_back({{"name", "AD_Manager"}, {"components", {{{"class", "banner_ad_script"}}}}});
        if (with_audio_manager)
            entities.push_back({{"name", "Audio_Manager"}, {"components", {{{"class", "new_ad"}}}}});
        t_().add_screen("Here", json{{"entities", entities}});
        ASSERT_TRUE(t_().load("Here"));
    }
    // Runs the operation as its button would and lets the frame end.
    void run(const std::string& component, const std::string& op, int arg)
    {
        // The operation goes through dispatch with its component, and the frame afterwards lets a
        // requested load take place. Only then does current_screen() tell where the operation led.
        auto& c = t_().e("Menu").require_component(component);
        t_().w->dispatch(&c, op, [&] { t_().w->call_operation(c, op, arg); });
        t_().frame();
    }
    // Replaces the world and sets the counter back to zero. The interstitial counting is set up on
    // the new registry before open() loads a screen from it. References taken from the old world
    // through t_() are dead after this call.
    void fresh()
    {
        holder = std::make_unique<test_world>();
        holder->add_content_screens();
        count_interstitials(holder->registry, game_overs);
        game_overs = 0;
    }
    // Gives a test a usable world even before its first open().
    menus() { fresh(); }
    std::unique_ptr<test_world> holder;
    int game_overs = 0; // interstitial hook calls since the last open()
    test_world& t_() { return *holder; }
};

// One operation call and what it should cause. banner marks operations that load nothing without
// an AD_Manager; interstitial marks those that run the interstitial hook once.
struct menu_case {
    const char* component;
    const char* op;
    int arg;
    const char* loads; // nullptr: nothing
    bool banner;
    bool interstitial;
};

// The numbered operations are tried at the end of their range and one past it: letter 26 loads
// English_26, 27 loads nothing. Screen names are compared exactly, including the differing case in
// "English_small_all" and "English_Small_26".
const menu_case menu_cases[] = {
    {"english_manager", "letter_select", 1, "English_1", true, false},
    {"english_manager", "letter_select", 26, "English_26", true, false},
    {"english_manager", "letter_select", 27, nullptr, true, false},
    {"english_manager", "letter_select", 0, nullptr, true, false},
    {"english_manager", "letter_small_select", 26, "English_Small_26", true, false},
    {"english_manager", "letter_small_select", -1, nullptr, true, false},
    {"english_manager", "capital_btn_select", 0, "English_All", false, false},
    {"english_manager", "small_btn_select", 0, "English_small_all", false, false},
    {"english_manager", "back_btn_select", 0, "Intro", true, true},
    {"english_manager", "back_english_cap_small", 0, "English_Intro", true, true},
    {"number_manager", "first_letter_select", 10, "Number_10", true, false},
    {"number_manager", "first_letter_select", 11, nullptr, true, false},
    {"number_manager", "back_btn_select", 0, "Intro", true, true},
    {"shape_manager", "first_letter_select", 1, "Shape_1", true, false},
    {"shape_manager", "first_letter_select", 11, nullptr, true, false},
    {"shape_manager", "back_btn_select", 0, "Intro", true, true},
    {"tamil_manager", "first_letter_select", 12, "Tamil_12", false, false},
    {"tamil_manager", "first_letter_select", 13, nullptr, false, false},
    {"tamil_manager", "select_num", 1, "uyir_all", false, false},
    {"tamil_manager", "select_num", 2, "mei_All", false, false},
    {"tamil_manager", "select_num", 3, "uyir_mei_all", false, false},
    {"tamil_manager", "select_num", 4, "Tamil_ayutha_yeluthu", false, false},
    {"tamil_manager", "select_num", 5, nullptr, false, false},
    {"tamil_manager", "back_btn_select", 0, "Intro", false, true},
    {"tamil_manager", "back_btn_select_for_Tamil", 0, "Tamil_All", false, true},
    {"mei_manager", "first_letter_select", 18, "mei_18", false, false},
    {"mei_manager", "first_letter_select", 19, nullptr, false, false},
    {"mei_manager", "select_num", 1, "uyir_all", false, false},
    {"mei_manager", "select_num", 2, "mei_All", false, false},
    {"mei_manager", "select_num", 3, "uyir_mei_all", false, false},
    {"mei_manager", "select_num", 4, nullptr, false, false},
    {"mei_manager", "back_btn_select", 0, "Intro", false, true},
    {"mei_manager", "back_btn_select_for_Tamil", 0, "Tamil_All", false, true},
};

TEST_F(menus, every_menu_operation_loads_its_screen_and_runs_exactly_its_hooks)
{
    // Each row runs in three fresh worlds: both ad entities, no Audio_Manager, no AD_Manager. For
    // english_manager's back_btn_select that gives Intro, Intro and Here; for tamil_manager's,
    // which has no banner hook, Intro all three times.
    for (const auto& c : menu_cases) {
        SCOPED_TRACE(std::string(c.component) + "." + c.op + "(" + std::to_string(c.arg) + ")");
        open(true, true);
        run(c.component, c.op, c.arg);
        EXPECT_EQ(t_().w->current_screen(), c.loads ? c.loads : "Here");
        EXPECT_EQ(game_overs, c.interstitial ? 1 : 0) << "the interstitial hook runs exactly where the menu has it";

        // Without an Audio_Manager the interstitial hook, where it runs, ends at its lookup after the load request_().
        open(true, false);
        run(c.component, c.op, c.arg);
        EXPECT_EQ(t_().w->current_screen(), c.loads ? c.loads : "Here");

        // Without an AD_Manager the banner-hooked operations load nothing.
        open(false, true);
        run(c.component, c.op, c.arg);
        EXPECT_EQ(t_().w->current_screen(), (c.loads && !c.banner) ? c.loads : "Here");
    }
}

TEST_F(menus, the_aytham_entry_writes_its_log_line_first)
{
    open(true, true);
    // Whatever loading "Here" wrote is cleared, so the first line left comes from the operation or
    // what follows it.
    t_().log.clear();
    run("tamil_manager", "select_num", 4);
    ASSERT_FALSE(t_().log.lines().empty());
    EXPECT_EQ(t_().log.lines().front(), "yes__");
}

TEST_F(menus, only_the_tamil_home_menu_resets_the_browser_page)
{
    open(true, true);
    t_().prefs.set_int("current_page", 3);
    run("mei_manager", "select_num", 3);
    EXPECT_EQ(t_().prefs.get_int("current_page"), 3);
    // The first operation left "Here", and its Menu went with it. The screen is loaded again in
    // the same world because open() would start new preferences and lose the stored 3 that the
    // second half must see reset.
    t_().w->request_load("Here");
    t_().frame();
    run("tamil_manager", "select_num", 3);
    EXPECT_EQ(t_().prefs.get_int("current_page"), 0);
}

// One value of the back key's "val" and its effect. "quit" is a marker for the test and not a
// screen name.
struct back_case {
    const char* val;
    const char* loads; // nullptr: nothing; "quit": quits
};

// The last four rows must do nothing: "home" differs from "Home" only in case, " All" from "All"
// only by a leading space, "Shapes" has no target, and the last is empty.
const back_case back_cases[] = {
    {"Home", "quit"},
    {"All", "Intro"},
    {"Tamil", "uyir_all"},
    {"Tamil_Home", "Tamil_All"},
    {"English", "English_All"},
    {"English_Small", "English_small_all"},
    {"Numbers", "Numbers_All"},
    {"Tamil_mei", "mei_All"},
    {"English_Cap_Small", "English_Intro"},
    {"home", nullptr},
    {"Shapes", nullptr},
    {"", nullptr},
    {" All", nullptr},
};

TEST_F(menus, the_back_key_does_what_the_screen_value_says_compared_exactly)
{
    for (const auto& c : back_cases) {
        SCOPED_TRACE(std::string("val '") + c.val + "'");
        open(true, true, c.val);
        // A frame without the key comes first, to show that the value alone triggers nothing.
        t_().frame();
        EXPECT_EQ(t_().w->current_screen(), "Here") << "nothing happens without the key";
        t_().back();
        // The null test comes first because a std::string must not be built from a null pointer.
        // When the key quits, the screen is still expected to be "Here".
        bool quits = c.loads && std::string(c.loads) == "quit";
        EXPECT_EQ(t_().w->quit_requested(), quits);
        EXPECT_EQ(t_().w->current_screen(), (c.loads && !quits) ? c.loads : "Here");
        EXPECT_EQ(game_overs, 0) << "the back key never runs the interstitial hook";
    }
}

TEST_F(menus, the_back_key_without_an_ad_manager_does_nothing_but_home_still_quits)
{
    open(false, true, "All");
    t_().back();
    EXPECT_EQ(t_().w->current_screen(), "Here");
    open(false, true, "Home");
    t_().back();
    EXPECT_TRUE(t_().w->quit_requested());
}

TEST_F(menus, the_consonant_back_button_and_the_back_key_reach_the_same_menu)
{
    // The name is requested as "mei_all" and the screen reached is "mei_All", so the lookup must
    // accept the different case.
    t_().w->request_load("mei_all");
    t_().frame();
    // Kept as a copy, because open() on the next line replaces the world it was read from.
    std::string by_button = t_().w->current_screen();
    open(true, true, "Tamil_mei");
    t_().back();
    EXPECT_EQ(t_().w->current_screen(), by_button);
    EXPECT_EQ(by_button, "mei_All");
}

}
}
