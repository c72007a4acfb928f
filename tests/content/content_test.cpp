// The authored content: every screen loads cleanly, every button is bound,
// and every glyph screen fits its row.
#include "engine/builtins.h"
#include "glyphs/glyph_tables.h"
#include "navigation/screen_catalogue.h"
#include "tests/support/test_world.h"
#include "tools/content/structure_check.h"
#include "tracing/letters_all.h"

namespace bram::testing {
namespace {

// Checks the authored screens against the rules the code relies on, using the content folder as
// the library. Most tests load screens by name into one world and inspect the entities that
// result; the catalogue test compares names alone. The last test damages a good screen on purpose,
// to show that the structure check reports what it finds.
class content : public ::testing::Test {
protected:
    content() { t.library.add_directory(std::string(BRAM_CONTENT_DIR) + "/screens"); }
    test_world t;
};

TEST_F(content, every_screen_loads_without_a_complaint_and_every_button_is_bound)
{
    t.prefs.set_int("UyirMei", 1); // the letter screen needs a chosen letter
    auto names = t.library.names();
    for (const auto& name : names) {
        // Cleared per screen, so a complaint is blamed on the screen that caused it.
        t.log.clear();
        ASSERT_TRUE(t.load(name)) << name;
        // The streamed message is evaluated only on failure, when the log has a line, so front()
        // is never called on an empty log.
        EXPECT_TRUE(t.log.lines().empty()) << name << ": " << t.log.lines().front();
        for (auto* e : t.w->entities().draw_order()) {
            if (auto* b = e->get<button>()) {
                EXPECT_FALSE(b->operation.empty()) << name << ": " << t.w->entities().path_of(*e);
                EXPECT_NE(e->get<touch_collider>(), nullptr) << name << ": " << t.w->entities().path_of(*e);
            }
        }
        EXPECT_NE(t.w->entities().find_by_name("AD_Manager"), nullptr) << name;
        EXPECT_NE(t.w->entities().find_by_name("Audio_Manager"), nullptr) << name;
    }
}

TEST_F(content, the_content_folder_holds_exactly_the_catalogue)
{
    auto names = t.library.names();
    // Both lists are sorted because only their contents matter; a missing, extra or repeated name
    // still fails.
    std::sort(names.begin(), names.end());
    auto catalogue = screen_catalogue();
    std::sort(catalogue.begin(), catalogue.end());
    EXPECT_EQ(names, catalogue);
    // The lookup ignores case and returns the catalogue's own spelling, or nullopt for an unknown
    // name.
    EXPECT_EQ(catalogue_name("MEI_ALL"), "mei_All");
    EXPECT_EQ(catalogue_name("mei_19"), std::nullopt);
}

TEST_F(content, every_glyph_screen_fits_its_row)
{
    for (const auto& row : all_glyph_rows()) {
        ASSERT_TRUE(t.load(std::string(row.screen)));
        for (const auto& breach : bram::content::check_glyph_screen(*t.w, row, derive_expectations(row)))
            ADD_FAILURE() << breach;
    }
}

TEST_F(content, the_structure_check_names_the_screen_and_the_breach)
{
    const auto& row = *find_glyph_row("english_2_init");
    ASSERT_TRUE(t.load("English_2"));
    // Dots count from 1 and entries from 0, so dot 15 is reported as entry 14.
    t.e("Glyph/Dots/dot_15").set_active(true);
    t.e("Glyph/Dots/dot_3").get<sprite_renderer>()->tint.a = 255;
    // Drops the last of 22 entries, leaving 21; entry 14 is still there to be checked.
    t.e("Game_Manager").get<letters_all>()->all.pop_back();
    auto breaches = bram::content::check_glyph_screen(*t.w, row, derive_expectations(row));
    // The order is part of the comparison: trail length, then alpha, then active state, whatever
    // order the damage was done in.
    std::vector<std::string> want = {"English_2: the trail holds 21 dots, the row needs 22",
        "English_2: dot 3 starts at alpha 255, not 70", "English_2: entry 14 should start inactive"};
    EXPECT_EQ(breaches, want);
}

}
}
