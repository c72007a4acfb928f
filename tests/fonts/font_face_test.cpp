// One font face drawing a line: the line's box and baseline, overlapping
// marks, what it refuses, and hinting as a choice.
#include "system/fonts/font_face.h"
#include "system/fonts/font_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace bram::text {
namespace {

struct rows_and_cols {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
};

rows_and_cols ink(const coverage& c)
{
    rows_and_cols b;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (c.at(x, y)) {
                b.x0 = std::min(b.x0, x);
                b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

std::unique_ptr<font_face> open(font_family f, int size)
{
    auto opened = font_face::open(font_file(f), size);
    return opened ? opened.take() : nullptr;
}

TEST(font_face, a_line_stands_on_its_baseline_inside_the_fonts_height)
{
    auto f = open(font_family::andika, 100);
    if (!f)
        GTEST_SKIP() << "Andika is not installed";
    struct c {
        const char* text;
        bool descends; // ink below the baseline
    };
    for (auto x : {c{"x", false}, c{"E", false}, c{"g", true}, c{"xEg", true}}) {
        coverage line = f->render(x.text);
        rows_and_cols b = ink(line);
        ASSERT_FALSE(b.empty()) << x.text;
        EXPECT_EQ(line.h, f->height()) << x.text << ": ordinary letters fit the font's line";
        // The baseline is ascent() rows down: flat-bottomed letters end on the row above it.
        if (x.descends)
            EXPECT_GT(b.y1, f->ascent() + 10) << x.text;
        else
            EXPECT_NEAR(b.y1, f->ascent() - 1, 1) << x.text;
    }
    // Three letters are as wide as their three pens' travel, not one.
    EXPECT_GT(f->render("xEg").w, f->render("x").w + f->render("E").w);
}

TEST(font_face, overlapping_glyph_boxes_keep_each_others_ink)
{
    // The j reaches back under the f, and the sign of கி sits on the
    // consonant's shoulder: each box covers ink of the glyph before it, and
    // every pixel of the first glyph alone is at least as inked in the pair.
    struct c {
        font_family family;
        const char* script;
        const char* first;
        const char* pair;
    };
    const c cases[] = {{font_family::andika, "Latn", "f", "fj"}, {font_family::noto_sans_tamil, "Taml", "க", "கி"}};
    for (const auto& x : cases) {
        auto f = open(x.family, 120);
        if (!f)
            GTEST_SKIP() << family_name(x.family) << " is not installed";
        f->set_script(x.script);
        coverage first = f->render(x.first);
        coverage pair = f->render(x.pair);
        ASSERT_FALSE(ink(first).empty()) << x.first;
        int lost = 0;
        for (int y = 0; y < first.h; ++y)
            for (int col = 0; col < first.w; ++col)
                lost += pair.at(col, y) < first.at(col, y);
        EXPECT_EQ(lost, 0) << x.pair;
    }
}

TEST(font_face, tamil_vowel_signs_are_shaped_around_their_consonant)
{
    auto f = open(font_family::noto_sans_tamil, 120);
    if (!f)
        GTEST_SKIP() << "Noto Sans Tamil is not installed";
    f->set_script("Taml");
    // கொ is the sign ெ, then க, then ா: the line is far wider than க alone,
    // with the sign's two parts adding their ink.
    coverage ka = f->render("க");
    coverage ko = f->render("கொ");
    ASSERT_FALSE(ink(ka).empty());
    EXPECT_GT(ko.w, 2 * ka.w);
    long ka_ink = 0, ko_ink = 0;
    for (auto v : ka.a)
        ka_ink += v;
    for (auto v : ko.a)
        ko_ink += v;
    EXPECT_GT(ko_ink, 2 * ka_ink);
}

TEST(font_face, refuses_what_is_not_a_font_and_draws_nothing_for_nothing)
{
    auto dir = std::filesystem::temp_directory_path() / ("font_face_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "not_a_font.ttf") << "this is text, not a font";
    for (auto path : {dir / "not_a_font.ttf", dir / "missing.ttf", dir}) {
        const auto opened = font_face::open(path.string(), 40);
        EXPECT_FALSE(opened) << path;
        EXPECT_FALSE(opened.message().empty()) << path;
    }
    std::filesystem::remove_all(dir);

    auto f = open(font_family::andika, 40);
    if (!f)
        GTEST_SKIP() << "Andika is not installed";
    EXPECT_EQ(f->render("").w, 0);
    EXPECT_EQ(f->render("").h, 0);
    // A space draws no ink but the pen moves: a line as wide as the space.
    coverage space = f->render(" ");
    EXPECT_GT(space.w, 0);
    EXPECT_TRUE(ink(space).empty());
}

TEST(font_face, unhinted_ink_scales_with_the_size_and_hinting_changes_the_pixels)
{
    auto f = open(font_family::andika, 50);
    if (!f)
        GTEST_SKIP() << "Andika is not installed";
    // The box of a glyph follows the outline: ten times the size, ten times
    // as tall, within the rounding of each box to whole pixels.
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0, X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
    ASSERT_TRUE(f->glyph_box(U'E', x0, x1, y0, y1));
    f->set_size(500);
    ASSERT_TRUE(f->glyph_box(U'E', X0, X1, Y0, Y1));
    EXPECT_NEAR(Y1 - Y0, 10 * (y1 - y0), 20);
    EXPECT_NEAR(X1 - X0, 10 * (x1 - x0), 20);

    f->set_size(13);
    coverage plain = f->render("Home");
    f->set_hinting(true);
    coverage hinted = f->render("Home");
    EXPECT_FALSE(plain.w == hinted.w && plain.h == hinted.h && plain.a == hinted.a)
        << "hinting moves small text onto the pixel grid";
}

}
}
