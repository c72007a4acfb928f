#include "look/pictures.h"
#include "system/fonts/glyph_picture.h"

#include <gtest/gtest.h>

namespace bram::look {
namespace {

// Text as solid blocks: each letter a box 0.5 em wide, the line 1.2 em tall
// with the ink from 0.2 to 0.9 em; every request is remembered.
class block_text : public text_source {
public:
    std::vector<std::string> asked;
    alpha_mask render(const std::string& text, int em) override
    {
        asked.push_back(text);
        alpha_mask m;
        if (text.empty())
            return m;
        int n = static_cast<int>(code_points(text));
        m.width = n * em / 2 + 2;
        m.height = em * 12 / 10;
        m.alpha.assign(static_cast<std::size_t>(m.width) * m.height, 0);
        for (int y = em / 5; y < em * 9 / 10; ++y)
            for (int x = 1; x < m.width - 1; ++x)
                m.alpha[static_cast<std::size_t>(y) * m.width + x] = 255;
        return m;
    }
};

alpha_mask alpha_of(const canvas& c)
{
    alpha_mask m;
    m.width = c.width();
    m.height = c.height();
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            m.alpha.push_back(static_cast<std::uint8_t>(c.at(x, y).a * 255));
    return m;
}

TEST(pictures, names_parse_into_kind_and_argument_and_read_back_as_written)
{
    struct row {
        const char* name;
        picture_kind kind;
        const char* arg;
    } rows[] = {
        {"dot", picture_kind::dot, ""},
        {"board", picture_kind::board, ""},
        {"glyph:A", picture_kind::glyph, "A"},
        {"glyph:கொ", picture_kind::glyph, "கொ"},
        {"shape:10", picture_kind::shape, "10"},
        {"caption:shape 6", picture_kind::caption, "shape 6"},
        {"caption:", picture_kind::caption, ""},
        {"button:home", picture_kind::button, "home"},
        {"button:label", picture_kind::button, "label"},
        {"sticker", picture_kind::unknown, "sticker"},
        {"photo:cat", picture_kind::unknown, "photo:cat"},
        {"dot:x", picture_kind::unknown, "dot:x"},
        {"glyph", picture_kind::unknown, "glyph"},
        {"stars:2", picture_kind::stars, "2"},
        {"progress:0", picture_kind::progress, "0"},
        {"", picture_kind::unknown, ""},
    };
    for (const auto& r : rows) {
        picture_name p = parse_picture(r.name);
        EXPECT_EQ(p.kind, r.kind) << r.name;
        EXPECT_EQ(p.arg, r.arg) << r.name;
        // Screens and dumps hold the name; a sprite holds it parsed.
        EXPECT_EQ(p.text(), r.name) << r.name;
    }
}

TEST(pictures, a_dot_looks_the_way_its_alpha_says)
{
    struct row {
        int alpha;
        dot_look look;
    } rows[] = {{0, dot_look::untraced}, {1, dot_look::previewed}, {50, dot_look::previewed},
        {70, dot_look::previewed}, {100, dot_look::previewed}, {249, dot_look::previewed}, {255, dot_look::lit}};
    for (const auto& r : rows)
        EXPECT_EQ(dot_look_for(static_cast<std::uint8_t>(r.alpha)), r.look) << r.alpha;
}

TEST(pictures, a_hidden_dot_paints_nothing_and_the_others_differ_where_a_finger_lands)
{
    block_text text;
    auto paint_dot = [&](dot_look look) {
        picture_request r;
        r.name = parse_picture("dot");
        r.width = r.height = 40;
        r.look = look;
        return paint_picture(r, text);
    };
    canvas hidden = paint_dot(dot_look::untraced);
    canvas previewed = paint_dot(dot_look::previewed);
    canvas lit = paint_dot(dot_look::lit);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_FLOAT_EQ(hidden.at(x, y).a, 0.f) << x << "," << y;
    // Previewed and lit dots are solid in the dot's colour.
    for (const canvas* c : {&previewed, &lit}) {
        paint mid = c->at(20, 20);
        EXPECT_FLOAT_EQ(mid.a, 1.f);
        EXPECT_NEAR(mid.r, palette::dot.r, 0.01f);
        EXPECT_NEAR(mid.g, palette::dot.g, 0.01f);
    }
    // The lit dot's outer rim is white, to part it from the dark model; the previewed dot has none.
    paint rim = lit.at(20, 1);
    EXPECT_GT(rim.a, 0.4f);
    EXPECT_GT(std::min({rim.r, rim.g, rim.b}), 0.95f);
    EXPECT_LT(previewed.at(20, 1).a, 0.1f);
}

TEST(pictures, the_cue_is_a_ring_clear_of_a_lit_dot_and_an_arrow_with_a_shaft_pointing_right)
{
    const int side = 64;
    canvas ring = paint_cue(cue_part::ring, side);
    // Nothing over the middle, where the cued dot (or a lit dot over it) shows;
    // ink beyond the rim of a lit dot of 40 pixels (the ring is 1.6 dots wide).
    const float dot_rim = 0.49f * side / 1.6f;
    for (int x = 32; x < side; ++x) {
        float r = static_cast<float>(x) + 0.5f - 32;
        if (r < dot_rim) {
            EXPECT_FLOAT_EQ(ring.at(x, 32).a, 0.f) << x;
        }
    }
    int inked_outside = 0;
    for (int x = 32; x < side; ++x)
        inked_outside += static_cast<float>(x) + 0.5f - 32 > dot_rim && ring.at(x, 32).a > 0.9f;
    EXPECT_GT(inked_outside, 2);

    // The arrow: a head with its tip on the right and a shaft behind it on
    // its axis, so that no way round it reads as a tick.
    canvas arrow = paint_cue(cue_part::arrow, side);
    float top = 0, bottom = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            (y < side / 2 ? top : bottom) += arrow.at(x, y).a;
    EXPECT_GT(arrow.at(side * 3 / 4 - 4, side / 2).a, 0.9f); // the tip
    EXPECT_GT(arrow.at(side / 4 - 2, side / 2).a, 0.9f);     // the shaft
    EXPECT_FLOAT_EQ(arrow.at(side / 4 - 2, side / 4).a, 0.f); // nothing beside the shaft
    EXPECT_FLOAT_EQ(arrow.at(side / 4 - 2, side * 3 / 4).a, 0.f);
    EXPECT_NEAR(top, bottom, 0.02f * (top + bottom)); // symmetric about its axis
}

TEST(pictures, a_track_of_many_short_pieces_paints_as_one_even_stroke)
{
    // An L of 2-pixel pieces: down from (10, 10) to (10, 90), then right to (90, 90); 6 pixels wide.
    std::vector<point> pts;
    for (int y = 10; y <= 90; y += 2)
        pts.push_back({10.5f, static_cast<float>(y) + 0.5f});
    for (int x = 12; x <= 90; x += 2)
        pts.push_back({static_cast<float>(x) + 0.5f, 90.5f});
    const paint ink = rgb(84, 98, 130);
    canvas c = paint_polyline(100, 100, pts, 3, ink);
    auto same_as_ink = [&](paint p) {
        return p.a == 1.f && std::fabs(p.r - ink.r) < 0.003f && std::fabs(p.g - ink.g) < 0.003f &&
            std::fabs(p.b - ink.b) < 0.003f;
    };
    // Along both legs, across the stroke's middle, every pixel is the ink itself: no seams.
    for (int y = 10; y <= 90; ++y)
        for (int x = 9; x <= 11; ++x)
            ASSERT_TRUE(same_as_ink(c.at(x, y))) << x << "," << y;
    for (int x = 10; x <= 90; ++x)
        for (int y = 89; y <= 91; ++y)
            ASSERT_TRUE(same_as_ink(c.at(x, y))) << x << "," << y;
    // The stroke is as wide as asked and round at its ends; nothing far from it.
    EXPECT_FLOAT_EQ(c.at(16, 50).a, 0.f);
    EXPECT_FLOAT_EQ(c.at(4, 50).a, 0.f);
    EXPECT_FLOAT_EQ(c.at(10, 5).a, 0.f);
    EXPECT_GT(c.at(10, 8).a, 0.9f);
    EXPECT_FLOAT_EQ(c.at(50, 50).a, 0.f);
    EXPECT_FLOAT_EQ(c.at(95, 90).a, 0.f);
}

TEST(pictures, keys_tell_apart_everything_that_changes_the_picture)
{
    picture_request a;
    a.name = parse_picture("button:label");
    a.width = 100;
    a.height = 80;
    a.label = "ABC";
    auto changed = [&](auto edit) {
        picture_request b = a;
        edit(b);
        return picture_key(b) != picture_key(a);
    };
    EXPECT_TRUE(changed([](picture_request& b) { b.label = "123"; }));
    EXPECT_TRUE(changed([](picture_request& b) { b.width = 101; }));
    EXPECT_TRUE(changed([](picture_request& b) { b.height = 81; }));
    EXPECT_TRUE(changed([](picture_request& b) { b.name = parse_picture("button:home"); }));
    EXPECT_TRUE(changed([](picture_request& b) { b.name = parse_picture("glyph:label"); }));

    picture_request dot;
    dot.name = parse_picture("dot");
    picture_request other = dot;
    other.look = dot_look::untraced;
    EXPECT_NE(picture_key(dot), picture_key(other));
}

TEST(pictures, a_glyph_is_drawn_with_the_ink_the_content_checks_see)
{
    block_text text;
    picture_request r;
    r.name = parse_picture("glyph:W");
    r.width = 200;
    r.height = 120;
    auto painted = alpha_of(paint_picture(r, text));
    auto ink = bram::text::render_picture("glyph:W", r.width, r.height);
    int inked = 0;
    int differ = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            bool here = ink.at(x, y) > 0;
            inked += here;
            differ += here != (painted.at(x, y) > 0);
        }
    EXPECT_GT(inked, 1000);
    EXPECT_EQ(differ, 0) << "the picture is the checked ink, pixel for pixel";
}

TEST(pictures, a_caption_keeps_to_its_box)
{
    block_text text;
    picture_request r;
    r.name = parse_picture("caption:a long caption");
    r.width = 160;
    r.height = 90;
    ink_box ink = find_ink(alpha_of(paint_picture(r, text)), 128);
    ASSERT_FALSE(ink.empty());
    EXPECT_LE(ink.width(), 160);
    EXPECT_GT(ink.width(), 140); // the width limits this one
    EXPECT_NEAR(ink.left + ink.width() / 2.0, 80, 2);
}

TEST(pictures, every_button_is_a_tile_with_a_picture_on_it)
{
    const char* names[] = {"home", "back", "reload", "next", "previous", "board", "glyph", "caption_on", "caption_off",
        "music_on", "music_off", "rate", "more_apps", "sibling_app", "share", "eraser", "chalk_white", "chalk_yellow",
        "chalk_pink", "chalk_blue", "label", "do_something", "menu", "shapes", "parents", "link_failed", "gate_key"};
    block_text text;
    std::map<std::string, std::vector<std::uint8_t>> seen;
    for (const char* name : names) {
        picture_request r;
        r.name = parse_picture(std::string("button:") + name);
        r.width = r.height = 104;
        r.label = "Go";
        canvas c = paint_picture(r, text);
        // The tile fills the middle of the box and stays clear of its corners.
        EXPECT_FLOAT_EQ(c.at(52, 20).a, 1.f) << name;
        EXPECT_LT(c.at(1, 1).a, 0.1f) << name;
        // Something on the tile differs from the tile's own colour.
        paint tile = c.at(8, 52);
        int marked = 0;
        for (int y = 20; y < 84; ++y)
            for (int x = 20; x < 84; ++x) {
                paint p = c.at(x, y);
                if (std::fabs(p.r - tile.r) + std::fabs(p.g - tile.g) + std::fabs(p.b - tile.b) > 0.3f)
                    ++marked;
            }
        EXPECT_GT(marked, 150) << name;
        seen[name] = c.pixels();
    }
    // Pictures that mean different things look different.
    for (auto [a, b] : {std::pair{"back", "next"}, {"music_on", "music_off"}, {"caption_on", "caption_off"},
             {"chalk_white", "chalk_blue"}, {"home", "reload"}, {"more_apps", "menu"}, {"shapes", "board"}})
        EXPECT_NE(seen[a], seen[b]) << a << " vs " << b;
}

TEST(pictures, label_buttons_and_unknown_operations_show_their_label)
{
    block_text text;
    for (const char* name : {"button:label", "button:open_door"}) {
        text.asked.clear();
        picture_request r;
        r.name = parse_picture(name);
        r.width = 200;
        r.height = 160;
        r.label = "அ ஆ";
        paint_picture(r, text);
        ASSERT_FALSE(text.asked.empty()) << name;
        EXPECT_EQ(text.asked.back(), "அ ஆ") << name;
    }
}

TEST(pictures, the_ten_shapes_differ_and_an_unknown_number_still_draws)
{
    block_text text;
    std::vector<std::vector<std::uint8_t>> all;
    for (int n = 1; n <= 11; ++n) {
        picture_request r;
        r.name = parse_picture("shape:" + std::to_string(n));
        r.width = r.height = 96;
        canvas c = paint_picture(r, text);
        EXPECT_FALSE(find_ink(alpha_of(c)).empty()) << n;
        for (const auto& earlier : all)
            EXPECT_NE(earlier, c.pixels()) << n;
        all.push_back(c.pixels());
    }
}

}
}

namespace bram::look {
namespace {

// The stars of a finished glyph: each earned star adds gold, and the places
// still to earn stay pale outlines, never gold.
TEST(pictures, stars_show_the_earned_ones_in_gold)
{
    block_text text;
    std::vector<int> gold;
    for (int n = 0; n <= 3; ++n) {
        picture_request r;
        r.name = parse_picture("stars:" + std::to_string(n));
        r.width = 180;
        r.height = 60;
        ASSERT_EQ(r.name.kind, picture_kind::stars);
        const canvas c = paint_picture(r, text);
        int count = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                const paint p = c.at(x, y);
                count += p.a > 0.9f && std::fabs(p.r - palette::star.r) < 0.02f && std::fabs(p.g - palette::star.g) < 0.02f
                        && std::fabs(p.b - palette::star.b) < 0.02f;
            }
        gold.push_back(count);
    }
    EXPECT_EQ(gold[0], 0);
    EXPECT_GT(gold[1], 60 * 60 / 10);
    EXPECT_NEAR(gold[2], 2 * gold[1], gold[1] / 10);
    EXPECT_NEAR(gold[3], 3 * gold[1], gold[1] / 10);
}

}
}
