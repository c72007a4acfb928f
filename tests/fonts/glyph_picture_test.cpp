// Glyph and caption pictures from the fonts: where the ink goes in the box.
#include "system/fonts/font_files.h"
#include "system/fonts/glyph_picture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bram::text {
namespace {

struct ink_box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
    double cx() const { return (x0 + x1 + 1) / 2.0; }
    double cy() const { return (y0 + y1 + 1) / 2.0; }
    bool empty() const { return x1 < x0; }
};

ink_box ink_of(const coverage& c)
{
    ink_box b;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (c.at(x, y) >= 128) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

ink_box picture(const std::string& name, int size = 400)
{
    std::string error;
    auto c = render_picture(name, size, size, &error);
    EXPECT_TRUE(error.empty()) << name << ": " << error;
    EXPECT_EQ(c.w, size);
    EXPECT_EQ(c.h, size);
    return ink_of(c);
}

bool have(font_family f) { return std::filesystem::exists(font_file(f)); }

TEST(glyph_picture, latin_glyphs_keep_their_relative_sizes_and_sit_centred)
{
    if (!have(font_family::andika))
        GTEST_SKIP() << "Andika is not installed";
    EXPECT_EQ(picture_font_path("glyph:A"), font_file(font_family::andika));
    // One font size for the whole family, set so that the letters with
    // ascenders span 90 % of the box: from the top of the f to the foot of
    // the b is 805 of Andika's 1000 units to the em. Each glyph's ink is as
    // tall as the font draws it at that size.
    struct c {
        const char* name;
        int units; // ink height in font units
    };
    const c heights[] = {{"glyph:b", 795}, {"glyph:f", 792}, {"glyph:l", 782}, {"glyph:E", 713}, {"glyph:O", 739},
        {"glyph:x", 499}, {"glyph:a", 521}, {"glyph:g", 738}, {"glyph:7", 713}};
    for (const auto& x : heights)
        EXPECT_NEAR(picture(x.name).h(), 360.0 * x.units / 805, 3) << x.name;
    // Every glyph's ink is centred both ways.
    for (const char* name : {"glyph:A", "glyph:g", "glyph:p", "glyph:f", "glyph:1", "glyph:10"}) {
        auto b = picture(name);
        EXPECT_NEAR(b.cx(), 200, 1.5) << name;
        EXPECT_NEAR(b.cy(), 200, 1.5) << name;
    }
    // Glyphs too tall or too wide for that size are made to fit.
    for (const char* big : {"glyph:j", "glyph:W", "glyph:10"}) {
        auto b = picture(big);
        EXPECT_LE(std::max(b.w(), b.h()), 362) << big;
        EXPECT_GE(std::max(b.w(), b.h()), 350) << big;
    }
}

TEST(glyph_picture, the_placement_is_the_same_at_every_resolution)
{
    for (const char* name : {"glyph:a", "glyph:Q", "glyph:8"}) {
        auto small = picture(name, 150);
        auto large = picture(name, 600);
        ASSERT_FALSE(small.empty()) << name;
        EXPECT_NEAR(small.x0 / 150.0, large.x0 / 600.0, 0.012) << name;
        EXPECT_NEAR(small.y0 / 150.0, large.y0 / 600.0, 0.012) << name;
        EXPECT_NEAR(small.w() / 150.0, large.w() / 600.0, 0.015) << name;
        EXPECT_NEAR(small.h() / 150.0, large.h() / 600.0, 0.015) << name;
    }
}

TEST(glyph_picture, tamil_letters_are_shaped_and_fitted_to_the_box)
{
    if (!have(font_family::noto_sans_tamil))
        GTEST_SKIP() << "Noto Sans Tamil is not installed";
    EXPECT_EQ(picture_font_path("glyph:அ"), font_file(font_family::noto_sans_tamil));
    for (const char* name : {"glyph:அ", "glyph:க", "glyph:கொ", "glyph:ஃ"}) {
        auto b = picture(name);
        ASSERT_FALSE(b.empty()) << name;
        EXPECT_NEAR(std::max(b.w(), b.h()), 360, 4) << name;
        EXPECT_NEAR(b.cx(), 200, 1.5) << name;
        EXPECT_NEAR(b.cy(), 200, 1.5) << name;
    }
    // கொ is க with the two parts of its vowel sign before and after it:
    // shaped as Tamil, the three stand side by side, far wider than க alone.
    auto ka = picture("glyph:க");
    auto ko = picture("glyph:கொ");
    EXPECT_GT(static_cast<double>(ko.w()) / ko.h(), 2.0 * ka.w() / ka.h());
}

// A heavier letter's strokes grow evenly on both sides: the ink box grows by
// the gain across and up, round the same centre, and the middle of a stroke
// stays where it was. A gain that is no number, or past the most, draws the
// plain letter.
TEST(glyph_picture, a_heavier_tamil_letter_grows_its_strokes_round_the_same_centre_lines)
{
    if (!have(font_family::noto_sans_tamil))
        GTEST_SKIP() << "Noto Sans Tamil is not installed";
    const int size = 400;
    auto plain = render_picture("glyph:ஔ", size, size);
    auto heavy = render_picture("glyph:ஔ|heavier:0.03", size, size);
    ink_box p = ink_of(plain), h = ink_of(heavy);
    EXPECT_NEAR(h.w() - p.w(), 0.03 * size, 2);
    EXPECT_NEAR(h.h() - p.h(), 0.03 * size, 2);
    EXPECT_NEAR(h.cx(), p.cx(), 1);
    EXPECT_NEAR(h.cy(), p.cy(), 1);
    int plain_ink = 0, heavy_ink = 0, kept = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            plain_ink += plain.at(x, y) >= 128;
            heavy_ink += heavy.at(x, y) >= 128;
            kept += plain.at(x, y) >= 128 && heavy.at(x, y) >= 128;
        }
    EXPECT_GT(heavy_ink, plain_ink * 3 / 2) << "the strokes are markedly wider";
    EXPECT_GT(kept, plain_ink * 98 / 100) << "and cover the plain letter's ink";
    for (const char* name : {"glyph:ஔ|heavier:x", "glyph:ஔ|heavier:", "glyph:ஔ|heavier:0.5", "glyph:ஔ|heavier:-0.1"}) {
        auto c = render_picture(name, size, size);
        EXPECT_EQ(c.a, plain.a) << name;
    }
}

TEST(glyph_picture, captions_fit_the_box_and_unknown_pictures_are_refused)
{
    auto caption = picture("caption:shape 10", 300);
    ASSERT_FALSE(caption.empty());
    EXPECT_LE(caption.w(), 288);
    EXPECT_NEAR(caption.cx(), 150, 1.5);

    struct c {
        const char* name;
        const char* says;
    };
    const c cases[] = {{"shape:1", "not a glyph or caption picture"}, {"glyph:", "no text to draw"}, {"dot", "not a glyph"}};
    for (const auto& x : cases) {
        std::string error;
        auto pic = render_picture(x.name, 40, 30, &error);
        EXPECT_NE(error.find(x.says), std::string::npos) << x.name << ": " << error;
        EXPECT_EQ(pic.w, 40);
        EXPECT_EQ(pic.h, 30);
        EXPECT_TRUE(ink_of(pic).empty()) << x.name;
    }
}

}
}
