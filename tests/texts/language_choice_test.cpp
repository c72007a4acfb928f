/*
 * Follows the choice of language from the stored setting to the texts on the screen. The setting
 * is a number: 0 follows the system, 1 is English and 2 is Tamil. It is tried first through
 * apply_language_choice alone, then through a language_choice component on a small screen, and
 * last through the buttons of the authored parents' panel. Each test builds a
 * language_choice_world, which sets the translator and the system language before a screen is
 * loaded or a choice applied.
 */
#include "navigation/language_choice.h"

#include "engine/dump.h"
#include "navigation/parents_panel.h"

#include "texts/catalogues.h"

#include "../support/test_world.h"

namespace bram {
namespace {

struct language_choice_world {
    testing::test_world t;
    explicit language_choice_world(const char* system)
    {
        t.w->texts().set_translator(texts::translate);
        t.w->texts().set_system_language(system);
    }
};

TEST(language_choice, the_parents_choice_wins_over_the_system)
{
    struct row {
        const char* system;
        int setting; // what ui_language holds
        const char* language;
        bool logged;
    };
    // Settings 1 and 2 override the system, while 9 and -1 are out of range, fall back on it and
    // are logged. The row with 9 runs on a Tamil system to show that the fallback is the system's
    // language and not simply English.
    const row rows[] = {
        {"en", 0, "en", false}, {"ta", 0, "ta", false}, {"ta", 1, "en", false},
        {"en", 2, "ta", false}, {"ta", 9, "ta", true},  {"en", -1, "en", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.setting) + " on " + r.system);
        // A new world for each row, so that the last row needs its own log line and cannot pass on
        // the one logged for 9.
        language_choice_world c(r.system);
        c.t.prefs.set_int(ui_language_key, r.setting);
        apply_language_choice(*c.t.w);
        EXPECT_EQ(c.t.w->texts().language(), r.language);
        EXPECT_EQ(c.t.log.contains("ui_language"), r.logged);
        // A value the app does not write stays in the file as it was.
        EXPECT_EQ(c.t.prefs.get_int(ui_language_key), r.setting);
    }
}

TEST(language_choice, choosing_keeps_the_choice_and_translates_the_screen_at_once)
{
    language_choice_world c("en");
    c.t.add_screen("Panel",
                   nlohmann::json{{"entities",
                                   {{{"name", "Choice"}, {"components", {{{"class", "language_choice"}}}}},
                                    {{"name", "Title"},
                                     {"components", {{{"class", "mesh_renderer"}, {"text", "Neatness"}}}}}}}});
    ASSERT_TRUE(c.t.load("Panel"));
    c.t.frame();
    // The same component is used through all the choices below, with no reload, so each change has
    // to reach the screen already loaded.
    auto& choice = *c.t.e("Choice").get<language_choice>();
    EXPECT_EQ(choice.language, "en");

    choice.choose_language(2);
    EXPECT_EQ(c.t.prefs.get_int(ui_language_key), 2);
    EXPECT_EQ(choice.language, "ta");
    EXPECT_EQ(c.t.e("Title").get<mesh_renderer>()->text, "நேர்த்தி");

    choice.choose_language(5); // no such language: nothing changes
    // Unlike an unknown number found in the settings, which falls back on the system, an unknown
    // number passed in is refused and the earlier choice stays.
    EXPECT_EQ(c.t.prefs.get_int(ui_language_key), 2);
    EXPECT_TRUE(c.t.log.contains("no language 5"));

    choice.choose_language(0); // back to the system's
    // The language field holds the resolved language, not the setting: 0 gives "en" because this
    // world's system is English.
    EXPECT_EQ(choice.language, "en");
    EXPECT_EQ(c.t.e("Title").get<mesh_renderer>()->text, "Neatness");
}

}
}

namespace bram {
namespace {

// On the parents' panel: choosing Tamil shows the panel in Tamil at once,
// frames the Tamil button, and is kept; the menu's other screens follow.
TEST(language_choice, the_parents_panel_chooses_and_shows_the_language)
{
    language_choice_world c("en");
    c.t.add_content_screens();
    ASSERT_TRUE(c.t.load("Intro"));
    c.t.frame();
    c.t.e("Parents_Panel").get<parents_panel>()->open_panel();
    c.t.frame();
    auto picture = [&](const char* path) { return c.t.e(path).get<sprite_renderer>()->picture.text(); };
    auto title = [&] { return c.t.e("Parents_Panel/Panel/Title").get<mesh_renderer>()->text; };
    EXPECT_EQ(title(), "What has been practised");
    // The test has stored no choice, yet the English button is framed: the frame marks the
    // language in use.
    EXPECT_EQ(picture("Parents_Panel/Panel/Language_English"), "button:label_chosen");
    EXPECT_EQ(picture("Parents_Panel/Panel/Language_Tamil"), "button:label");

    c.t.press("Parents_Panel/Panel/Language_Tamil");
    c.t.frame();
    EXPECT_EQ(c.t.prefs.get_int(ui_language_key), 2);
    EXPECT_EQ(c.t.w->texts().language(), "ta");
    EXPECT_EQ(title(), "பயிற்சி செய்தவை");
    // A button's text is its label field, not a mesh_renderer text, so this checks a second kind
    // of text.
    EXPECT_EQ(c.t.e("Parents_Panel/Panel/Reset").get<button>()->label, "மீட்டமை");
    EXPECT_EQ(picture("Parents_Panel/Panel/Language_Tamil"), "button:label_chosen");
    EXPECT_EQ(picture("Parents_Panel/Panel/Language_English"), "button:label");
    // parse throws on malformed input, so the dump must also be valid JSON.
    const auto dump = nlohmann::json::parse(dump_text(*c.t.w));
    EXPECT_EQ(dump["language"], "ta");

    c.t.press("Parents_Panel/Panel/Language_English");
    c.t.frame();
    EXPECT_EQ(title(), "What has been practised");
    // The button stores 1, not 0: English is now an explicit choice and would hold on a Tamil
    // system too.
    EXPECT_EQ(c.t.prefs.get_int(ui_language_key), 1);
}

}
}
