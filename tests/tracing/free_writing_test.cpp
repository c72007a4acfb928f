// Free writing on every glyph screen of the content, in-process: each
// carries the level control and its writing parts, and its own strokes
// written through its dots complete it at Starts and at Write.
#include "engine/builtins.h"
#include "glyphs/families.h"
#include "tests/support/test_world.h"
#include "tracing/free_writing.h"
#include "tracing/glyph_path.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bram::testing {
namespace {

// Loads the authored glyph screens in a test world and checks their free writing. The screen names
// are gathered from the rows of the glyph families, and both tests walk that list. The first
// compares the writing parts with the strokes of the screen's path; the second plays the path back
// as touches, one press a stroke, and reads the completion from the preferences' record.
std::vector<std::string> glyph_screens()
{
    std::vector<std::string> out;
    for (const auto& f : glyph_families())
        for (const auto& row : f.rows())
            out.emplace_back(row.screen);
    return out;
}

// Throws because ASSERT macros need a void function; the test framework reports the exception as a
// failure. The reference points into the loaded screen, so use it before the next load.
const glyph_path& path_of(test_world& t)
{
    const auto* p = t.e("Trace_Path").get<glyph_path>();
    if (!p)
        throw std::runtime_error("no glyph_path on Trace_Path");
    return *p;
}

TEST(free_writing, every_glyph_screen_has_the_level_control_and_a_start_cue_a_stroke)
{
    test_world t;
    t.add_content_screens();
    const auto screens = glyph_screens();
    // Without a fixed count an empty or short list would pass unnoticed. Adding a glyph row
    // changes this number.
    ASSERT_EQ(screens.size(), 103u);
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(t.load(screen));
        for (const char* b : {"Buttons/Level_Trace", "Buttons/Level_Starts", "Buttons/Level_Write"})
            EXPECT_NE(t.w->entities().find_path(b), nullptr) << b;
        const auto& strokes = path_of(t).strokes;
        EXPECT_EQ(t.e("Writing/Parts/Starts").children().size(), strokes.size());
        EXPECT_EQ(t.e("Writing/Parts/Clean").children().size(), strokes.size());
        const auto* writer = t.e("Writing").get<free_writing>();
        ASSERT_NE(writer, nullptr);
        EXPECT_EQ(writer->level(), writing_level::trace);
    }
}

TEST(free_writing, every_glyph_written_through_its_dots_completes_at_starts_and_at_write)
{
    for (const auto& screen : glyph_screens())
        for (const char* level : {"Buttons/Level_Starts", "Buttons/Level_Write"}) {
            SCOPED_TRACE(screen + " " + level);
            // A new world for each screen and level starts with an empty record, so the single
            // completion below can only come from this writing.
            test_world t;
            t.add_content_screens();
            ASSERT_TRUE(t.load(screen));
            t.frame();
            t.press(level);
            const auto path = path_of(t).shape();
            for (const auto& stroke : path) {
                t.down(stroke.front().at.x, stroke.front().at.y);
                // Starts at 1 because the press already stands on point 0; a stroke of one point
                // is just a press and a release.
                for (std::size_t k = 1; k < stroke.size(); ++k)
                    t.move(stroke[k].at.x, stroke[k].at.y);
                t.up();
            }
            t.wait(0.6);
            EXPECT_TRUE(t.e("Effects").active_self());
            const auto& record = t.w->prefs().record();
            ASSERT_EQ(record.completions().size(), 1u);
            // Made a std::string because comparing two char pointers would compare addresses, not
            // text.
            EXPECT_EQ(record.completions().front().level,
                std::string(level) == "Buttons/Level_Write" ? writing_level::write : writing_level::starts);
        }
}

}
}
