// Templates read from the screens: every glyph screen gives its dot path,
// and files that are missing or broken are logged once and left out.
#include "tests/writing/writing_fixture.h"
#include "tracing/glyph_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using namespace bram;
using namespace bram::writing;
using namespace bram::writing::testing;
namespace fs = std::filesystem;

TEST(template_library, every_glyph_screen_gives_its_strokes)
{
    const glyph_set& set = glyphs();
    ASSERT_EQ(set.all.size(), 103u);
    int strokes = 0;
    for (const glyph_template* t : set.all) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->screen);
        EXPECT_FALSE(t->strokes.empty());
        for (const auto& s : t->strokes) {
            ++strokes;
            for (const auto& p : s.points) {
                EXPECT_GT(p.half_width, 0);
                // Every dot lies in the view, 10 units high and at most 21:9 wide.
                EXPECT_LE(std::abs(p.at.y), 5);
                // A view 10 high is at most 10 * 21 / 9 = 23.3 wide, so half of it is 11.7,
                // rounded up to 12.
                EXPECT_LE(std::abs(p.at.x), 12);
            }
        }
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_EQ(set.log.lines().size(), 0u) << set.log.lines().front();
    // The families as the family table has them.
    EXPECT_EQ(set.families.at("A-Z").size(), 26u);
    EXPECT_EQ(set.families.at("a-z").size(), 26u);
    EXPECT_GT(strokes, 103);
}

TEST(template_library, matches_the_dot_path_of_a_known_screen)
{
    const glyph_template* a = &glyph("English_1");
    // A: the left leg from the apex, the right leg, the bar: 8, 7 and 2 dots.
    ASSERT_EQ(a->strokes.size(), 3u);
    EXPECT_EQ(a->strokes[0].points.size(), 8u);
    EXPECT_EQ(a->strokes[1].points.size(), 7u);
    EXPECT_EQ(a->strokes[2].points.size(), 2u);
    // The first stroke ends lower than it starts and left of the middle, and the second ends on
    // the right, which pins the order and direction of the legs as well as their dot counts.
    EXPECT_GT(a->strokes[0].points.front().at.y, a->strokes[0].points.back().at.y);
    EXPECT_LT(a->strokes[0].points.back().at.x, 0);
    EXPECT_GT(a->strokes[1].points.back().at.x, 0);
}

// Each test gets a fresh directory, made in the constructor and removed with all its files in the
// destructor. The process id in the name keeps test programs running side by side from deleting
// each other's files.
class screen_files : public ::testing::Test {
protected:
    screen_files()
    {
        dir = fs::temp_directory_path() / ("bram-writing-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~screen_files() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the file is completely written
    // before a library reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }

    fs::path dir;
};

TEST_F(screen_files, broken_ones_are_logged_once_and_left_out_of_the_family)
{
    // One real screen stands among the broken ones, to show that a failure leaves out its own
    // entry and not the whole family.
    fs::copy_file(std::string(BRAM_CONTENT_DIR) + "/screens/English_1.json", dir / "English_1.json");
    write("Not_Json", "{ \"screen\": ");
    write("No_Path", R"({"screen": "No_Path", "entities": [{"name": "Glyph"}]})");
    // The trail lists a single dot while strokes of 1 and 2 dots need three. Stroke 1 takes the
    // one there is, so the message names stroke 2 and dot 2 of the trail.
    write("Short_Trail", R"({"screen": "Short_Trail", "entities": [
        {"name": "Game_Manager", "components": [{"class": "letters_All", "all": ["Dots/d1"]}]},
        {"name": "Dots", "position": [1, 2], "children": [{"name": "d1", "position": [0.5, 0.5]}]},
        {"name": "Trace_Path", "components": [{"class": "glyph_path", "trail": "Game_Manager", "strokes": [1, 2]}]}]})");
    write("Bad_Count", R"({"screen": "Bad_Count", "entities": [
        {"name": "Trace_Path", "components": [{"class": "glyph_path", "trail": "Game_Manager", "strokes": [-3]}]}]})");
    app_log log;
    template_library library(dir, log);
    const std::vector<std::string> screens{"English_1", "Missing", "Not_Json", "No_Path", "Short_Trail", "Bad_Count"};
    const family_templates& family = library.family(screens);
    ASSERT_EQ(family.size(), 1u);
    EXPECT_EQ(family[0].screen, "English_1");
    // Six names are asked for and one is good, so five lines are logged, one for each of the
    // others.
    ASSERT_EQ(log.lines().size(), 5u);
    EXPECT_TRUE(log.contains("glyph template of 'Missing' not read: unknown screen 'Missing'"));
    EXPECT_TRUE(log.contains("Not_Json.json: line 1, column"));
    EXPECT_TRUE(log.contains("No_Path.json: no entity 'Trace_Path'"));
    EXPECT_TRUE(log.contains("Short_Trail.json: stroke 2 needs dot 2 but the trail has 1"));
    EXPECT_TRUE(log.contains("Bad_Count.json: entity 'Trace_Path': glyph_path 'strokes' holds -3, not a count of dots"));
    // Names match without regard to case, as the engine's do.
    EXPECT_NE(library.glyph("english_1"), nullptr);
    // Asked again, nothing is read or logged again.
    EXPECT_EQ(&library.family(screens), &family);
    // A screen that failed is remembered as well: the lookup gives null and the log stays at five
    // lines.
    EXPECT_EQ(library.glyph("Missing"), nullptr);
    EXPECT_EQ(log.lines().size(), 5u) << log.lines().back();
}

TEST_F(screen_files, dots_are_placed_by_their_parents_positions)
{
    // Positions add up from parent to child: d1 lands at (1 + 0.5, 2 + 0.5) = (1.5, 2.5) and d2 at
    // (1 - 1, 2 + 0) = (0, 2). A position may have two numbers or three, and half_widths may be
    // shorter than the trail.
    write("Nested", R"({"screen": "Nested", "entities": [
        {"name": "Game_Manager", "components": [{"class": "letters_All", "all": ["Dots/d1", "Dots/d2"]}]},
        {"name": "Dots", "position": [1, 2], "children": [{"name": "d1", "position": [0.5, 0.5, 0]},
                                                          {"name": "d2", "position": [-1, 0]}]},
        {"name": "Trace_Path", "components": [{"class": "glyph_path", "trail": "Game_Manager", "strokes": [2],
                                               "half_widths": [0.3]}]}]})");
    app_log log;
    template_library library(dir, log);
    const glyph_template* t = library.glyph("Nested");
    ASSERT_NE(t, nullptr) << (log.lines().empty() ? "" : log.lines().front());
    ASSERT_EQ(t->strokes.size(), 1u);
    ASSERT_EQ(t->strokes[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(t->strokes[0].points[0].at.x, 1.5f);
    EXPECT_FLOAT_EQ(t->strokes[0].points[0].at.y, 2.5f);
    EXPECT_FLOAT_EQ(t->strokes[0].points[1].at.x, 0);
    EXPECT_FLOAT_EQ(t->strokes[0].points[0].half_width, 0.3f);
    // A dot without a half-width is measured at the narrowest.
    EXPECT_FLOAT_EQ(t->strokes[0].points[1].half_width, 0);
    EXPECT_GT(t->strokes[0].half_width(), 0.1f);
}

// The dot path a glyph screen holds at run time converts as it is.
TEST(template_library, a_template_is_made_from_a_dot_path)
{
    const path_strokes path{{{{0, 1}, 0.4f}, {{0, -1}, 0.5f}}, {}, {{{1, 0}, 0.3f}}};
    const glyph_template t = make_template("Fixture", path);
    EXPECT_EQ(t.screen, "Fixture");
    ASSERT_EQ(t.strokes.size(), 2u); // the empty stroke is left out
    EXPECT_FLOAT_EQ(t.strokes[0].points[1].at.y, -1);
    EXPECT_FLOAT_EQ(t.strokes[0].half_width(), 0.45f);
    // 0.45 is midway between the first stroke's dots, 0.4 and 0.5. The whole template gives the
    // same, so the one-dot stroke of 0.3 doesn't draw it down.
    EXPECT_FLOAT_EQ(t.half_width(), 0.45f);
    // Index 1 is the third stroke of the path, moved up by the removal of the empty one.
    EXPECT_FLOAT_EQ(t.strokes[1].points[0].at.x, 1);
}

}
