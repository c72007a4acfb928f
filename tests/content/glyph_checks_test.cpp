// Glyph geometry (reading, sampling, joining) and the measures that judge a
// glyph screen against the picture it draws.
#include "glyphs/expectations.h"
#include "glyphs/glyph_tables.h"
#include "tests/support/test_world.h"
#include "tests/support/stroke_fixture.h"
#include "tools/content/glyph_checks.h"
#include "tools/content/glyph_geometry.h"
#include "tools/content/screen_ink.h"
#include "tools/content/trace_screen.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace bram::testing {
namespace {

using content::glyph_geometry;
using content::stroke_geometry;

// Follows glyph geometry from JSON text to dots and a joined outline, then checks the measures
// that compare dots with drawn ink. The geometry tests parse strokes, sample them at even
// distances and join them, using shapes whose answers can be worked out by hand. The measure tests
// begin with small pixel grids built in place and end with real content screens loaded into a
// test_world, where one thing is altered and the matching complaint is expected. Tests share no
// state: each builds its own input, and the screen tests must add the content screens before
// loading one.
float dist(vec2 a, vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(geometry, a_bad_glyph_is_named_and_left_out_while_the_others_are_read)
{
    struct c {
        // The JSON of one stroke, pasted as it stands into the strokes of "Bad".
        const char* stroke;
        // A fragment the error must contain; the rest of the wording is free to change.
        const char* says;
    };
    // Each stroke breaks one rule and keeps the others, because the loop expects exactly one error
    // per document. A second mistake in a row would fail the count instead of testing its message.
    const c cases[] = {
        {R"({"points": [[0, 0, "bend"]], "dots": 2})", "[x, y] or [x, y, \"corner\"]"},
        {R"({"points": [[0, 0, "corner", 1]], "dots": 2})", "[x, y] or [x, y, \"corner\"]"},
        {R"({"points": [[0, 40]], "dots": 2})", "near the unit box"},
        {R"({"points": [[0, 0]], "dots": 2, "closed": 1})", "\"closed\" is true or false"},
        {R"({"points": [], "dots": 2})", "at least one waypoint"},
        {R"({"points": [[0, 0]], "dots": 0})", "1 to 500 dots"},
        {R"({"points": [[0, 0]]})", "whole number of \"dots\""},
    };
    for (const auto& x : cases) {
        // "Good" uses a corner, a plain waypoint and the closed flag, so the checks below also
        // show that these optional parts survive a faulty neighbour in the same document.
        std::string doc = std::string(R"({"Good": {"glyph": "g", "strokes": [{"points": [[0, 0], [1, 0, "corner"], [1, 1]], "dots": 3, "closed": true}]},)") +
            R"("Bad": {"strokes": [)" + x.stroke + "]}}";
        auto file = content::parse_geometry(doc);
        ASSERT_EQ(file.errors.size(), 1u) << x.stroke;
        // With a start position of 0, rfind can only match at the very beginning, so this is a
        // prefix test: the error has to open with the glyph's name.
        EXPECT_EQ(file.errors[0].rfind("Bad: ", 0), 0u) << file.errors[0];
        EXPECT_NE(file.errors[0].find(x.says), std::string::npos) << file.errors[0];
        ASSERT_EQ(file.glyphs.count("Good"), 1u);
        const auto& good = file.glyphs.at("Good");
        EXPECT_EQ(good.label, "g");
        ASSERT_EQ(good.strokes.size(), 1u);
        EXPECT_TRUE(good.strokes[0].closed);
        EXPECT_TRUE(good.strokes[0].points[1].corner);
        EXPECT_FALSE(good.strokes[0].points[2].corner);
        EXPECT_EQ(file.glyphs.count("Bad"), 0u);
    }
}

TEST(geometry, the_folder_is_read_file_by_file_and_a_screen_given_twice_is_an_error)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("bram-geometry-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Gives one "name": {...} member without outer braces, so that several can be joined with
    // commas into one file.
    auto glyph = [](const char* name, int dots) {
        return std::string("\"") + name + R"(": {"strokes": [{"points": [[0, 0], [1, 1]], "dots": )" + std::to_string(dots) + "}]}";
    };
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before the folder is read.
    std::ofstream(dir / "a_family.json") << "{" << glyph("One", 3) << "," << glyph("Two", 4) << "}";
    std::ofstream(dir / "b_family.json") << "{" << glyph("Two", 5) << "," << glyph("Three", 6) << "}";
    // Not JSON at all: if the loader tried to parse it, there would be more than the one error
    // expected below.
    std::ofstream(dir / "notes.txt") << "not geometry";
    auto file = content::load_geometry_folder(dir.string());
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // folder behind. The path then also serves as the missing folder in the last check.
    fs::remove_all(dir);
    ASSERT_EQ(file.errors.size(), 1u);
    EXPECT_EQ(file.errors[0], "b_family.json: Two: given in another file as well");
    ASSERT_EQ(file.glyphs.size(), 3u);
    EXPECT_EQ(file.glyphs.at("Two").dot_count(), 4); // the first file's
    EXPECT_EQ(file.glyphs.at("Three").dot_count(), 6);
    // A missing folder has to give an error, not pass for a folder without glyphs.
    EXPECT_FALSE(content::load_geometry_folder((dir / "gone").string()).errors.empty());
}

TEST(geometry, dots_lie_at_equal_distances_along_the_curve_and_a_corner_stays_sharp)
{
    // An L drawn down and across. Marked as a corner, both arms stay
    // straight and the dots split them evenly; unmarked, the curve through
    // the bend rounds it off and leaves the arms.
    auto off_the_arms = [](vec2 p) { return std::min(std::fabs(p.x), std::fabs(p.y)); };
    for (bool corner : {true, false}) {
        // The arms have length 1 each, so five dots on an open stroke leave four gaps of 2 / 4 =
        // 0.5, and the third dot falls exactly on the bend.
        auto dots = content::sample_stroke(stroke({{{0, 1}}, {{0, 0}, corner}, {{1, 0}}}, 5));
        ASSERT_EQ(dots.size(), 5u);
        EXPECT_LT(dist(dots.front(), {0, 1}), 1e-4f);
        EXPECT_LT(dist(dots.back(), {1, 0}), 1e-4f);
        // The largest distance of a dot from the nearer axis; both arms lie on the axes, so it is
        // zero for a stroke that keeps to them.
        float worst = 0;
        for (auto d : dots)
            worst = std::max(worst, off_the_arms(d));
        if (corner) {
            EXPECT_LT(worst, 1e-3f);
            const vec2 want[] = {{0, 1}, {0, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
            for (std::size_t i = 0; i < dots.size(); ++i)
                EXPECT_LT(dist(dots[i], want[i]), 1e-3f) << i;
        } else {
            EXPECT_GT(worst, 0.01f);
        }
    }
}

TEST(geometry, a_closed_stroke_goes_all_round_and_stops_a_gap_short_of_its_first_dot)
{
    // A circle through twelve waypoints, and a square through its corners.
    std::vector<content::waypoint> circle;
    // The step is a twelfth of a turn in radians. The first waypoint is not repeated at the end;
    // the closed flag supplies the last piece.
    for (int k = 0; k < 12; ++k)
        circle.push_back({{0.5f + 0.4f * std::cos(k * 0.5235988f), 0.5f + 0.4f * std::sin(k * 0.5235988f)}});
    auto round = content::sample_stroke(stroke(circle, 6, true));
    ASSERT_EQ(round.size(), 6u);
    // Taken from the first pair as the yardstick; the modulo below also compares the gap from the
    // last dot back to the first.
    float gap = dist(round[0], round[1]);
    for (std::size_t i = 0; i < round.size(); ++i) {
        // The tolerance leaves room for a curve through twelve points that is not an exact circle.
        EXPECT_NEAR(dist(round[i], {0.5f, 0.5f}), 0.4f, 0.004f) << i;
        EXPECT_NEAR(dist(round[i], round[(i + 1) % round.size()]), gap, 0.01f) << i;
    }

    // A closed stroke has as many gaps as dots: perimeter 4 over 8 dots gives 0.5, so the last dot
    // lies at (0.5, 1), one gap before the start. Dividing by 7, as for an open stroke, would put
    // it on the first dot.
    auto square = content::sample_stroke(
        stroke({{{0, 1}, true}, {{0, 0}, true}, {{1, 0}, true}, {{1, 1}, true}}, 8, true));
    const vec2 want[] = {{0, 1}, {0, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}, {0.5f, 1}};
    ASSERT_EQ(square.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_LT(dist(square[i], want[i]), 1e-3f) << i;
}

TEST(geometry, strokes_join_into_one_outline_that_closes_near_its_start)
{
    struct c {
        const char* what;
        std::vector<stroke_geometry> strokes;
        vec2 last;
    };
    // In the first case the line stops at (1, 0); the second stroke's end is 0.1 away and its
    // start 1, so it runs reversed and finishes at (1, 1). In the second the line stops 0.2 from
    // its start and is closed back to (0, 1). In the third the ends are 1 apart and stay open.
    const c cases[] = {
        // The second stroke ends nearer to where the first stopped: it is run backwards.
        {"a stroke turned round", {stroke({{{0, 0}}, {{1, 0}}}, 2), stroke({{{1, 1}}, {{1, 0.1f}}}, 2)}, {1, 1}},
        // Three sides of a square ending a gap short of the first corner: closed.
        {"an outline closed",
            {stroke({{{0, 1}}, {{0, 0}}}, 2), stroke({{{0, 0}}, {{1, 0}}}, 2), stroke({{{1, 0}}, {{1, 1}}}, 2),
                stroke({{{1, 1}}, {{0.2f, 1}}}, 2)},
            {0, 1}},
        {"an open line left open", {stroke({{{0, 0}}, {{1, 0}}}, 2)}, {1, 0}},
    };
    for (const auto& x : cases) {
        glyph_geometry g;
        g.strokes = x.strokes;
        auto line = content::joined_curve(g);
        // Has to be an ASSERT: calling back() on an empty vector is undefined.
        ASSERT_FALSE(line.empty()) << x.what;
        EXPECT_LT(dist(line.back(), x.last), 1e-4f) << x.what;
    }
}

TEST(glyph_measures, spacing_overlaps_and_the_share_of_the_centre_line_reached)
{
    using content::spacing_ratio;
    EXPECT_DOUBLE_EQ(spacing_ratio({{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}), 1.0);
    EXPECT_DOUBLE_EQ(spacing_ratio({{{0, 0}, {1, 0}, {3, 0}}, {{0, 5}, {9, 5}}}), 2.0); // two-dot strokes have one gap
    // The gaps 1 and 1.5 give 1.5 and the even stroke gives 1; the worst stroke decides, not an
    // average.
    EXPECT_DOUBLE_EQ(spacing_ratio({{{0, 0}, {1, 0}, {2.5f, 0}}, {{0, 5}, {1, 5}, {2, 5}}}), 1.5);

    // A centre line of 20 pixels along y = 5; a stroke over its left half.
    std::vector<std::uint8_t> line(30 * 10, 0);
    for (int x = 0; x < 20; ++x)
        line[5 * 30 + static_cast<std::size_t>(x)] = 1;
    // Pixel centres lie at half coordinates, so the path covers the centres of columns 0 to 9,
    // which is 10 of 20. The next centre, 10.5, is 1 away and outside the reach of 0.5.
    EXPECT_DOUBLE_EQ(content::share_near_path(line, 30, 10, {{{0.5f, 5.5f}, {9.5f, 5.5f}}}, 0.5f), 0.5);
    EXPECT_DOUBLE_EQ(content::share_near_path(line, 30, 10, {{{0.5f, 5.5f}, {19.5f, 5.5f}}}, 0.5f), 1.0);
    // The path runs 3 pixels from the line's centres, beyond the reach of 2.
    EXPECT_DOUBLE_EQ(content::share_near_path(line, 30, 10, {{{0.5f, 8.5f}, {19.5f, 8.5f}}}, 2.0f), 0.0);
    // A single dot reaches as far as its radius.
    EXPECT_DOUBLE_EQ(content::share_near_path(line, 30, 10, {{{10.5f, 5.5f}}}, 2.0f), 5.0 / 20.0);
}

TEST(glyph_measures, thinning_finds_the_centre_and_takes_off_short_spurs_only)
{
    // A bar 5 pixels thick with a branch of the same thickness going up from its middle.
    auto picture = [](int branch) {
        text::coverage c;
        c.w = 80;
        c.h = 60;
        c.a.assign(static_cast<std::size_t>(c.w * c.h), 0);
        // Rows 40 to 44, which makes row 42 the middle one checked at the end.
        for (int y = 40; y < 45; ++y)
            for (int x = 5; x < 75; ++x)
                c.a[static_cast<std::size_t>(y * c.w + x)] = 255;
        for (int y = 40 - branch; y < 40; ++y)
            for (int x = 38; x < 43; ++x)
                c.a[static_cast<std::size_t>(y * c.w + x)] = 255;
        return c;
    };
    // Counts line ends: set pixels with exactly one set neighbour among the eight around them. The
    // outermost pixels are skipped so that the neighbour lookups stay inside the mask.
    auto free_ends = [](const std::vector<std::uint8_t>& m, int w, int h) {
        int n = 0;
        for (int y = 1; y + 1 < h; ++y)
            for (int x = 1; x + 1 < w; ++x) {
                if (!m[static_cast<std::size_t>(y * w + x)])
                    continue;
                int around = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        around += (dx || dy) && m[static_cast<std::size_t>((y + dy) * w + x + dx)];
                n += around == 1;
            }
        return n;
    };
    struct c {
        int branch;
        int spur;
        int ends;
    };
    // With no spur removal the 8-pixel branch adds a third end to the bar's two. A limit of 15
    // takes it off, leaving 2, while the 30-pixel branch is longer than the limit and stays.
    const c cases[] = {{8, 0, 3}, {8, 15, 2}, {30, 15, 3}};
    for (const auto& x : cases) {
        auto pic = picture(x.branch);
        auto m = content::centre_line(pic, x.spur);
        EXPECT_EQ(free_ends(m, pic.w, pic.h), x.ends) << "branch " << x.branch << ", spurs up to " << x.spur;
        // The bar's centre line runs along its middle row.
        for (int x0 : {10, 30, 60})
            EXPECT_EQ(m[static_cast<std::size_t>(42 * pic.w + x0)], 1) << x0;
    }
}

// The measures on a real screen, and the faults they are there to catch.
TEST(glyph_measures, a_fault_in_an_authored_screen_is_named)
{
    const auto& row = *find_glyph_row_by_screen("English_1");
    auto e = derive_expectations(row);
    // Dots per stroke, in trail order: 1 to 8, 9 to 15, 16 and 17. The sum is the 17 expected on
    // the ink, and dot 9 is a stroke's first dot, which one case below relies on.
    const std::vector<int> strokes = {8, 7, 2};
    struct c {
        const char* fault;
        std::function<void(test_world&)> make;
        std::string says; // empty: no breach
    };
    // Captures by copy, because the returned function runs long after this call has ended.
    auto move = [](int dot, float dx, float dy) {
        return [=](test_world& t) {
            auto& p = t.e("Glyph/Dots/dot_" + std::to_string(dot)).local_position;
            p.x += dx;
            p.y += dy;
        };
    };
    auto onto = [](int dot, int other) {
        return [=](test_world& t) {
            t.e("Glyph/Dots/dot_" + std::to_string(dot)).local_position =
                t.e("Glyph/Dots/dot_" + std::to_string(other)).local_position;
        };
    };
    const c cases[] = {
        {"none", [](test_world&) {}, ""},
        {"a dot beside the stroke", move(5, 1.5f, 0), "dots not inside the ink by a tenth of the stroke width (depth of width): 5 ("},
        {"a dot on the edge of the ink", move(5, 0.4f, 0), "dots not inside the ink by a tenth of the stroke width (depth of width): 5 ("},
        {"a dot pulled back along its stroke", [&](test_world& t) {
             // Puts dot 4 a third of the way back towards dot 3. On an even, straight run of gap 1
             // the gaps beside it become 2/3 and 4/3, a ratio of 2, while the dot stays on the
             // stroke.
             auto a = t.e("Glyph/Dots/dot_3").local_position;
             auto b = t.e("Glyph/Dots/dot_4").local_position;
             t.e("Glyph/Dots/dot_4").local_position = {(a.x + 2 * b.x) / 3, (a.y + 2 * b.y) / 3, 0};
         },
            "uneven spacing along a stroke"},
        {"two previewed dots on one place", onto(3, 2), "previewed dots drawn over each other: 2-3"},
        {"a stroke's first dot under a lit dot", onto(9, 1), "so its preview cannot be seen: 9 under 1"},
        {"a touch area over its neighbour's centre", [](test_world& t) { t.e("Glyph/Dots/dot_5").get<touch_collider>()->radius = 1.2f; },
            "touch areas: 5: its touch area reaches the centre of dot 4"},
        {"another glyph's picture", [](test_world& t) { t.e("Glyph/Picture").get<sprite_renderer>()->picture = picture_name::parse("glyph:O"); },
            "the dots' path passes near only"},
    };
    for (const auto& x : cases) {
        // A fresh world for each case, so one fault cannot carry over into the next.
        test_world t;
        t.add_content_screens();
        ASSERT_TRUE(t.load("English_1"));
        x.make(t);
        auto m = content::measure_glyph_screen(*t.w, row, e, strokes);
        if (x.says.empty()) {
            EXPECT_TRUE(m.breaches.empty()) << m.breaches.front();
            EXPECT_TRUE(m.traced);
            EXPECT_EQ(m.dots_on_ink, 17);
            continue;
        }
        bool found = false;
        // One matching breach is enough, as a single fault may break several measures at once.
        for (const auto& b : m.breaches)
            found = found || b.find(x.says) != std::string::npos;
        EXPECT_TRUE(found) << x.fault << ": wanted '" << x.says << "', got " << ::testing::PrintToString(m.breaches);
    }
}

TEST(glyph_measures, a_screen_written_before_its_geometry_changed_is_told_apart)
{
    auto geometry = content::load_geometry_folder(std::string(BRAM_CONTENT_DIR) + "/glyphs/geometry");
    ASSERT_TRUE(geometry.glyphs.count("English_Small_19"));
    // The same picture name has to be used as on the screen, since the dots are placed to fit that
    // picture.
    std::vector<vec2> expected = content::place_glyph(geometry.glyphs.at("English_Small_19"), "glyph:s").dots;
    test_world t;
    t.add_content_screens();
    ASSERT_TRUE(t.load("English_Small_19"));
    EXPECT_TRUE(content::dots_off_their_geometry(*t.w, expected).ok());
    t.e("Glyph/Dots/dot_7").local_position.y += 0.05f;
    EXPECT_EQ(content::dots_off_their_geometry(*t.w, expected).message(), "dot 7 is not where the geometry puts it");
    // Dot 7 is still displaced here, so the message also shows that a differing count is reported
    // ahead of a displaced dot.
    expected.pop_back();
    EXPECT_EQ(content::dots_off_their_geometry(*t.w, expected).message(), "the trail holds 16 dots, the geometry 15");
}

}
}
