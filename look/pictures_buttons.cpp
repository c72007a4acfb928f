// The buttons: a rounded tile in the button's colour with a white picture
// of what it does, painted in units where the tile spans -1..1.
#include "look/pictures.h"
#include "look/progress_picture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace bram::look {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
const paint white = rgb(255, 255, 255);

using sdf_fn = std::function<float(point)>;

point rotate(point p, float a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }

float sd_ellipse_approx(point p, point c, float rx, float ry, float angle)
{
    point q = rotate(p - c, -angle);
    float k = length({q.x / rx, q.y / ry});
    return (k - 1) * std::min(rx, ry);
}

// An arrow along the x axis pointing left (dir -1) or right (dir 1).
float sd_arrow(point p, float dir)
{
    point q{p.x * dir, p.y};
    float shaft = sd_segment(q, {-0.42f, 0}, {0.1f, 0}, 0.11f);
    float head = sd_polygon(q, {{0.52f, 0}, {0.02f, 0.44f}, {0.02f, -0.44f}}) - 0.04f;
    return std::min(shaft, head);
}

float sd_house(point p)
{
    float roof = sd_polygon(p, {{-0.62f, 0.06f}, {0, 0.6f}, {0.62f, 0.06f}}) - 0.04f;
    float body = sd_round_box(p, {0, -0.26f}, {0.42f, 0.34f}, 0.04f);
    float door = sd_round_box(p, {0, -0.4f}, {0.12f, 0.2f}, 0.04f);
    return std::min(roof, std::max(body, -door));
}

float sd_reload(point p)
{
    // A circle open at the top right; its end carries a head pointing on round.
    const float r = 0.4f;
    const float a0 = pi * 0.42f;
    const float a1 = pi * 2.08f;
    float ring = sd_polyline(p, arc_points({0, 0}, r, a0, a1, 48), 0.1f);
    point end{r * std::cos(a1), r * std::sin(a1)};
    point along{-std::sin(a1), std::cos(a1)}; // counter-clockwise tangent
    point out{std::cos(a1), std::sin(a1)};
    float head = sd_polygon(p, {end + along * 0.3f, end + out * 0.25f, end - out * 0.25f}) - 0.03f;
    return std::min(ring, head);
}

float sd_note(point p)
{
    // Two beamed eighth notes.
    float h1 = sd_ellipse_approx(p, {-0.3f, -0.38f}, 0.21f, 0.15f, 0.35f);
    float h2 = sd_ellipse_approx(p, {0.34f, -0.26f}, 0.21f, 0.15f, 0.35f);
    float s1 = sd_segment(p, {-0.12f, -0.34f}, {-0.12f, 0.42f}, 0.055f);
    float s2 = sd_segment(p, {0.52f, -0.22f}, {0.52f, 0.54f}, 0.055f);
    float beam = sd_polygon(p, {{-0.17f, 0.3f}, {0.57f, 0.42f}, {0.57f, 0.6f}, {-0.17f, 0.48f}});
    return std::min({h1, h2, s1, s2, beam});
}

// More apps: a second app's card behind a first, with a plus on the front
// one; nothing like the four tiles of up to the menu.
void more_apps_icon(canvas& c, const unit_frame& f, paint tile_colour)
{
    const paint white_face = rgb(255, 255, 255);
    fill_units(c, f, [](point p) { return std::fabs(sd_round_box(p, {0.16f, 0.16f}, {0.36f, 0.36f}, 0.12f)) - 0.05f; },
        white_face);
    fill_units(c, f, [](point p) { return sd_round_box(p, {-0.14f, -0.14f}, {0.42f, 0.42f}, 0.14f); }, tile_colour);
    fill_units(c, f, [](point p) { return sd_round_box(p, {-0.14f, -0.14f}, {0.36f, 0.36f}, 0.12f); }, white_face);
    fill_units(c, f, [](point p) {
        return std::min(sd_segment(p, {-0.34f, -0.14f}, {0.06f, -0.14f}, 0.07f), sd_segment(p, {-0.14f, -0.34f}, {-0.14f, 0.06f}, 0.07f));
    }, tile_colour);
}

float sd_share(point p)
{
    point a{0.34f, 0.38f}, b{-0.34f, 0}, c{0.34f, -0.38f};
    float links = std::min(sd_segment(p, a, b, 0.06f), sd_segment(p, b, c, 0.06f));
    return std::min({links, sd_circle(p, a, 0.17f), sd_circle(p, b, 0.17f), sd_circle(p, c, 0.17f)});
}

// A star: the child's reward (a level to try next).
float sd_star(point p) { return sd_polygon(p, star_points({0, -0.03f}, 5, 0.6f, 0.26f, pi / 2)) - 0.03f; }

// Rate the app: a heart. Stars are the child's rewards everywhere else.
float sd_heart(point p)
{
    float lobes = std::min(sd_circle(p, {-0.25f, 0.17f}, 0.29f), sd_circle(p, {0.25f, 0.17f}, 0.29f));
    float point_down = sd_polygon(p, {{-0.52f, 0.06f}, {0.52f, 0.06f}, {0, -0.58f}}) - 0.02f;
    return std::min(lobes, point_down);
}

// The shapes family: a circle, a triangle and a square together.
float sd_shapes(point p)
{
    float circle = sd_circle(p, {-0.32f, 0.26f}, 0.27f);
    float triangle = sd_polygon(p, {{0.33f, 0.56f}, {0.64f, 0.0f}, {0.02f, 0.0f}}) - 0.02f;
    float square = sd_round_box(p, {0, -0.36f}, {0.25f, 0.25f}, 0.03f);
    return std::min({circle, triangle, square});
}

// The parents' page: a grown-up and a child side by side, hand in hand.
float sd_parent_and_child(point p)
{
    float adult_head = sd_circle(p, {-0.26f, 0.45f}, 0.17f);
    float adult_body = sd_round_box(p, {-0.26f, -0.12f}, {0.2f, 0.34f}, 0.12f);
    float child_head = sd_circle(p, {0.34f, 0.12f}, 0.13f);
    float child_body = sd_round_box(p, {0.34f, -0.3f}, {0.15f, 0.22f}, 0.09f);
    float hands = sd_segment(p, {-0.1f, -0.14f}, {0.22f, -0.22f}, 0.05f);
    return std::min({adult_head, adult_body, child_head, child_body, hands});
}

// Up to the menu: the menu's tiles, four to a square, unlike the side
// arrows of previous and next and the stacked cards of more apps.
float sd_up_to_menu(point p)
{
    float d = 1e9f;
    for (float x : {-0.27f, 0.27f})
        for (float y : {-0.27f, 0.27f})
            d = std::min(d, sd_round_box(p, {x, y}, {0.2f, 0.2f}, 0.07f));
    return d;
}

// The caption switch: a name plate (a bar with two lines of writing) over
// a dotted letter.
float sd_caption(point p)
{
    float plate = std::fabs(sd_round_box(p, {0, 0.3f}, {0.6f, 0.26f}, 0.08f)) - 0.05f;
    float lines = std::min(sd_segment(p, {-0.36f, 0.36f}, {0.36f, 0.36f}, 0.05f), sd_segment(p, {-0.36f, 0.22f}, {0.14f, 0.22f}, 0.05f));
    float dots = 1e9f;
    for (int i = 0; i < 4; ++i)
        dots = std::min(dots, sd_circle(p, {-0.42f + 0.28f * static_cast<float>(i), -0.42f + (i % 2 ? 0.16f : 0)}, 0.1f));
    return std::min({plate, lines, dots});
}

// Back to the glyph: a row of tracing dots along a curve with a fingertip.
float sd_trace_dots(point p)
{
    float d = 1e9f;
    const point at[5] = {{-0.55f, -0.35f}, {-0.28f, 0.05f}, {0.02f, 0.3f}, {0.32f, 0.22f}, {0.55f, -0.1f}};
    for (int i = 0; i < 5; ++i)
        d = std::min(d, sd_circle(p, at[i], i < 2 ? 0.14f : 0.1f));
    float path = sd_segment(p, {-0.55f, -0.35f}, {-0.28f, 0.05f}, 0.05f);
    return std::min(d, path);
}

// Sound waves beside a note: the music plays.
float sd_waves(point p)
{
    float w1 = std::fabs(length(p - point{-0.2f, 0}) - 0.62f) - 0.045f;
    float w2 = std::fabs(length(p - point{-0.2f, 0}) - 0.82f) - 0.045f;
    float wedge = std::fabs(std::atan2(p.y, p.x + 0.2f)) < 0.6f ? -1.f : 1.f;
    return std::max(std::min(w1, w2), wedge);
}

// A tick: a short arm down to the corner, a long one up to the right.
float sd_tick(point p)
{
    return std::min(sd_segment(p, {-0.42f, 0.02f}, {-0.12f, -0.3f}, 0.11f), sd_segment(p, {-0.12f, -0.3f}, {0.45f, 0.36f}, 0.11f));
}

float sd_cross(point p)
{
    return std::min(sd_segment(p, {-0.4f, -0.4f}, {0.4f, 0.4f}, 0.11f), sd_segment(p, {-0.4f, 0.4f}, {0.4f, -0.4f}, 0.11f));
}

float sd_broken_link(point p)
{
    float left = std::fabs(sd_round_box(rotate(p, -pi / 4), {-0.36f, 0}, {0.26f, 0.14f}, 0.14f)) - 0.06f;
    float right = std::fabs(sd_round_box(rotate(p, -pi / 4), {0.36f, 0}, {0.26f, 0.14f}, 0.14f)) - 0.06f;
    float sparks = std::min({sd_segment(p, {-0.1f, 0.3f}, {-0.16f, 0.5f}, 0.04f), sd_segment(p, {0.1f, -0.3f}, {0.16f, -0.5f}, 0.04f),
        sd_segment(p, {0.22f, 0.18f}, {0.4f, 0.26f}, 0.04f)});
    return std::min({left, right, sparks});
}

// An open hand, palm towards the viewer: the place a grown-up holds.
float sd_hand(point p)
{
    float palm = sd_round_box(p, {0, -0.25f}, {0.34f, 0.32f}, 0.16f);
    float fingers = 1e9f;
    const float xs[4] = {-0.27f, -0.09f, 0.09f, 0.27f};
    const float tops[4] = {0.38f, 0.52f, 0.5f, 0.36f};
    for (int i = 0; i < 4; ++i)
        fingers = std::min(fingers, sd_segment(p, {xs[i], -0.1f}, {xs[i], tops[i]}, 0.08f));
    float thumb = sd_segment(p, {-0.3f, -0.3f}, {-0.58f, 0.02f}, 0.09f);
    return std::min({palm, fingers, thumb});
}

// Show me: a play triangle that leaves a dotted trail behind it.
float sd_show_me(point p)
{
    float play = sd_polygon(p, {{0.62f, 0.12f}, {0.02f, 0.52f}, {0.02f, -0.28f}}) - 0.05f;
    float trail = 1e9f;
    const point at[3] = {{-0.62f, -0.5f}, {-0.38f, -0.28f}, {-0.16f, -0.06f}};
    for (int i = 0; i < 3; ++i)
        trail = std::min(trail, sd_circle(p, at[i], 0.08f + 0.02f * static_cast<float>(i)));
    return std::min(play, trail);
}

// The three levels, from most help to least: a dotted letter stroke with
// the finger's line over its first dots; a stroke's start as a ring with the
// arrow of its way and a free line after it; a free line alone, as written.
float sd_level_trace(point p)
{
    float d = 1e9f;
    for (int i = 0; i < 5; ++i)
        d = std::min(d, sd_circle(p, {-0.56f + 0.28f * static_cast<float>(i), 0.42f - 0.21f * static_cast<float>(i)}, 0.09f));
    return std::min(d, sd_segment(p, {-0.56f, 0.42f}, {-0.0f, 0.0f}, 0.06f));
}

const std::vector<point>& free_line()
{
    static const std::vector<point> line = {{-0.5f, -0.45f}, {-0.3f, 0.05f}, {-0.08f, 0.4f}, {0.1f, 0.05f},
        {0.3f, -0.35f}, {0.5f, -0.1f}};
    return line;
}

float sd_level_starts(point p)
{
    float ring = sd_ring(p, {-0.42f, 0.38f}, 0.17f, 0.05f);
    float arrow = sd_polygon(p, {{0.02f, 0.1f}, {-0.16f, 0.12f}, {-0.05f, 0.27f}}) - 0.02f;
    std::vector<point> after(free_line().begin() + 2, free_line().end());
    return std::min({ring, arrow, sd_polyline(p, after, 0.07f)});
}

float sd_level_write(point p) { return sd_polyline(p, free_line(), 0.08f); }

void tile(canvas& c, const unit_frame& f, paint colour)
{
    // A darker rim under the tile gives it a little depth.
    paint rim{colour.r * 0.72f, colour.g * 0.72f, colour.b * 0.72f, 1};
    fill_units(c, f, [](point p) { return sd_round_box(p, {0, -0.04f}, {0.96f, 0.94f}, 0.3f); }, rim);
    fill_units(c, f, [](point p) { return sd_round_box(p, {0, 0.02f}, {0.96f, 0.92f}, 0.3f); }, colour);
}

// A strike across, with a band of the tile's colour around it so it reads
// against the picture under it.
void strike(canvas& c, const unit_frame& f, paint tile_colour)
{
    fill_units(c, f, [](point p) { return sd_segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.16f); }, tile_colour);
    fill_units(c, f, [](point p) { return sd_segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.08f); }, white);
}

void board_icon(canvas& c, const unit_frame& f)
{
    fill_units(c, f, [](point p) { return sd_round_box(p, {0, 0.02f}, {0.6f, 0.44f}, 0.08f); }, white);
    fill_units(c, f, [](point p) { return sd_round_box(p, {0, 0.02f}, {0.5f, 0.34f}, 0.04f); }, palette::board);
    auto wave = std::vector<point>{{-0.34f, -0.08f}, {-0.18f, 0.14f}, {-0.02f, -0.1f}, {0.14f, 0.14f}, {0.3f, -0.06f}};
    fill_units(c, f, [&](point p) { return sd_polyline(p, wave, 0.045f); }, white);
    fill_units(c, f, [](point p) { return sd_segment(p, {-0.3f, -0.42f}, {-0.42f, -0.66f}, 0.05f); }, white);
    fill_units(c, f, [](point p) { return sd_segment(p, {0.3f, -0.42f}, {0.42f, -0.66f}, 0.05f); }, white);
}

void apple_icon(canvas& c, const unit_frame& f)
{
    auto body = [](point p) {
        float l = sd_circle(p, {-0.2f, -0.1f}, 0.4f);
        float r = sd_circle(p, {0.2f, -0.1f}, 0.4f);
        float notch = sd_circle(p, {0, 0.38f}, 0.12f);
        return std::max(std::min(l, r), -notch);
    };
    fill_units(c, f, body, rgb(229, 57, 53));
    fill_units(c, f, [](point p) { return sd_circle(p, {-0.22f, 0.02f}, 0.09f); }, rgb(255, 160, 150, 0.8f));
    fill_units(c, f, [](point p) { return sd_segment(p, {0, 0.26f}, {0.06f, 0.52f}, 0.045f); }, rgb(109, 76, 65));
    fill_units(c, f, [](point p) { return sd_ellipse_approx(p, {0.26f, 0.5f}, 0.2f, 0.09f, 0.5f); }, rgb(56, 142, 60));
}

void eraser_icon(canvas& c, const unit_frame& f)
{
    const float a = pi / 5;
    auto part = [a](point centre, point half) {
        return [=](point p) { return sd_round_box(rotate(p, -a), centre, half, 0.06f); };
    };
    fill_units(c, f, part({-0.22f, 0}, {0.28f, 0.26f}), rgb(255, 138, 128));
    fill_units(c, f, part({0.28f, 0}, {0.22f, 0.26f}), white);
    fill_units(c, f, [](point p) { return sd_segment(p, {-0.55f, -0.62f}, {0.55f, -0.62f}, 0.035f); },
        rgb(255, 255, 255, 0.8f));
}

void chalk_icon(canvas& c, const unit_frame& f, paint chalk)
{
    auto scribble = std::vector<point>{{-0.55f, -0.35f}, {-0.3f, -0.05f}, {-0.1f, -0.32f}, {0.12f, -0.02f}};
    fill_units(c, f, [&](point p) { return sd_polyline(p, scribble, 0.07f); }, chalk);
    fill_units(c, f, [](point p) { return sd_round_box(rotate(p, -pi / 4), {0.28f, 0.3f}, {0.36f, 0.12f}, 0.08f); },
        chalk);
}

struct button_style {
    paint colour;
    std::function<void(canvas&, const unit_frame&, paint)> icon;
};

// Tiles with a label: white letters read on each of these at 4.5:1 or
// better, as small text needs.
const std::vector<paint>& label_colours()
{
    static const std::vector<paint> colours = {rgb(25, 103, 210), rgb(46, 125, 50), rgb(191, 84, 0),
        rgb(142, 68, 173), rgb(194, 24, 91), rgb(0, 121, 107), rgb(57, 73, 171)};
    return colours;
}

paint label_colour(const std::string& label)
{
    // The same label always gets the same colour.
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : label)
        h = (h ^ ch) * 16777619u;
    const auto& colours = label_colours();
    return colours[h % colours.size()];
}

const std::map<std::string, button_style, std::less<>>& styles()
{
    auto shape = [](float (*sdf)(point)) {
        return [sdf](canvas& c, const unit_frame& f, paint) { fill_units(c, f, sdf, white); };
    };
    auto arrow = [](float dir) {
        return [dir](canvas& c, const unit_frame& f, paint) {
            fill_units(c, f, [dir](point p) { return sd_arrow(p, dir); }, white);
        };
    };
    auto chosen = [](float (*sdf)(point)) {
        return [sdf](canvas& c, const unit_frame& f, paint) {
            fill_units(c, f, sdf, white);
            fill_units(c, f, [](point p) { return std::fabs(sd_round_box(p, {0, 0.02f}, {0.82f, 0.78f}, 0.22f)) - 0.07f; },
                white);
        };
    };
    auto chalk = [](paint colour) {
        return [colour](canvas& c, const unit_frame& f, paint) { chalk_icon(c, f, colour); };
    };
    static const std::map<std::string, button_style, std::less<>> table = {
        {"home", {rgb(66, 133, 244), shape(sd_house)}},
        {"back", {rgb(67, 160, 71), arrow(-1)}},
        {"menu", {rgb(251, 140, 0), shape(sd_up_to_menu)}},
        {"previous", {rgb(67, 160, 71), arrow(-1)}},
        {"next", {rgb(67, 160, 71), arrow(1)}},
        // Next and previous at a family's ends: grey and faint, there is nothing further.
        {"previous_off", {rgb(176, 190, 197), [](canvas& c, const unit_frame& f, paint) {
             fill_units(c, f, [](point p) { return sd_arrow(p, -1); }, rgb(255, 255, 255, 0.55f));
         }}},
        {"next_off", {rgb(176, 190, 197), [](canvas& c, const unit_frame& f, paint) {
             fill_units(c, f, [](point p) { return sd_arrow(p, 1); }, rgb(255, 255, 255, 0.55f));
         }}},
        {"reload", {rgb(251, 140, 0), shape(sd_reload)}},
        {"board", {rgb(0, 121, 107), [](canvas& c, const unit_frame& f, paint) { board_icon(c, f); }}},
        {"glyph", {rgb(142, 68, 173), shape(sd_trace_dots)}},
        {"caption_on", {rgb(0, 151, 167), shape(sd_caption)}},
        {"show_me", {rgb(255, 112, 67), shape(sd_show_me)}},
        {"caption_off",
            {rgb(0, 151, 167),
                [](canvas& c, const unit_frame& f, paint t) {
                    fill_units(c, f, sd_caption, white);
                    strike(c, f, t);
                }}},
        // The music buttons show the music's state: playing (a note with
        // waves, bright) or silent (a struck note on grey).
        {"music_playing",
            {rgb(233, 30, 99),
                [](canvas& c, const unit_frame& f, paint) {
                    fill_units(c, f, [](point p) { return sd_note(p * 1.25f + point{0.22f, 0}) / 1.25f; }, white);
                    fill_units(c, f, sd_waves, white);
                }}},
        {"music_muted",
            {rgb(144, 164, 174),
                [](canvas& c, const unit_frame& f, paint t) {
                    fill_units(c, f, sd_note, white);
                    strike(c, f, t);
                }}},
        {"close", {rgb(120, 144, 156), shape(sd_cross)}},
        // A link that did not open: two links of a chain, apart.
        {"link_failed", {rgb(198, 40, 40), shape(sd_broken_link)}},
        // The board's check, and the marks beside the letters it shows: this one, not that one.
        {"board_check", {rgb(67, 160, 71), shape(sd_tick)}},
        {"not_this", {rgb(229, 57, 53), shape(sd_cross)}},
        {"gate_hand", {rgb(255, 183, 77), shape(sd_hand)}},
        {"music_on", {rgb(233, 30, 99), shape(sd_note)}},
        {"music_off",
            {rgb(233, 30, 99),
                [](canvas& c, const unit_frame& f, paint t) {
                    fill_units(c, f, sd_note, white);
                    strike(c, f, t);
                }}},
        {"rate", {rgb(229, 57, 53), shape(sd_heart)}},
        {"more_apps", {rgb(57, 73, 171), [](canvas& c, const unit_frame& f, paint t) { more_apps_icon(c, f, t); }}},
        {"shapes", {rgb(255, 143, 0), shape(sd_shapes)}},
        {"parents", {rgb(94, 53, 177), shape(sd_parent_and_child)}},
        {"sibling_app", {rgb(200, 230, 201), [](canvas& c, const unit_frame& f, paint) { apple_icon(c, f); }}},
        {"share", {rgb(0, 137, 123), shape(sd_share)}},
        {"eraser", {rgb(96, 125, 139), [](canvas& c, const unit_frame& f, paint) { eraser_icon(c, f); }}},
        // The level control: each level is the chosen one in its bright colour
        // with a thick white frame, the others paler.
        {"level_trace", {rgb(144, 202, 249), shape(sd_level_trace)}},
        {"level_starts", {rgb(165, 214, 167), shape(sd_level_starts)}},
        {"level_write", {rgb(255, 204, 128), shape(sd_level_write)}},
        {"level_trace_chosen", {rgb(30, 136, 229), chosen(sd_level_trace)}},
        {"level_starts_chosen", {rgb(67, 160, 71), chosen(sd_level_starts)}},
        {"level_write_chosen", {rgb(245, 124, 0), chosen(sd_level_write)}},
        {"chalk_white", {palette::board, chalk(rgb(244, 244, 238))}},
        {"chalk_yellow", {palette::board, chalk(rgb(255, 226, 94))}},
        {"chalk_pink", {palette::board, chalk(rgb(248, 143, 190))}},
        {"chalk_blue", {palette::board, chalk(rgb(112, 184, 250))}},
    };
    return table;
}

}

namespace {
const paint gate_key_colour = rgb(57, 73, 171);
const paint gate_face = rgb(255, 253, 247);
}

bool draws_label(const std::string& name) { return name == "gate_key" || !styles().count(name); }

label_look button_label_look(const std::string& name, const std::string& label)
{
    if (name == "gate_key")
        return {gate_key_colour, white};
    return {label_colour(label.empty() ? name : label), white};
}

float contrast_ratio(paint a, paint b)
{
    auto channel = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    auto luminance = [&](paint p) { return 0.2126f * channel(p.r) + 0.7152f * channel(p.g) + 0.0722f * channel(p.b); };
    float la = luminance(a);
    float lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

void paint_button(canvas& c, const std::string& name, const std::string& label, text_source& text)
{
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    const float m = std::min(w, h);
    const point mid{w / 2, h / 2};

    // The parental gate's shade, card and progress bar, the chalk mark, the
    // demonstration's tip and stroke marks and the shape menu's tiles fill their whole box.
    if (name == "gate_shade") {
        c.fill([&](point) { return -1.f; }, rgb(24, 32, 48, 0.62f));
        return;
    }
    // The card behind one consonant's forms in the combined-letter browser.
    if (name == "letter_group") {
        c.fill([&](point p) { return sd_round_box(p, mid, {w * 0.49f, h * 0.49f}, m * 0.08f); }, rgb(225, 232, 242));
        return;
    }
    if (name == "gate_card" || name == "shape_tile") {
        paint face = name == "gate_card" ? rgb(255, 253, 247) : rgb(255, 248, 225);
        paint rim = name == "gate_card" ? rgb(120, 144, 156) : rgb(255, 193, 7);
        const float corner = m * (name == "gate_card" ? 0.06f : 0.2f);
        c.fill([&](point p) { return sd_round_box(p, mid, {w * 0.49f, h * 0.49f}, corner); }, rim);
        const float rim_px = m * (name == "gate_card" ? 0.018f : 0.04f);
        c.fill([&](point p) { return sd_round_box(p, mid, {w * 0.49f - rim_px, h * 0.49f - rim_px}, corner * 0.8f); },
            face);
        return;
    }
    // The gate's keys: a large tile with its digit; the slots of the number
    // typed; the dots of the pause's ring.
    if (name == "gate_key") {
        const label_look look = button_label_look(name, label);
        const float corner = m * 0.18f;
        c.fill([&](point p) { return sd_round_box(p, mid + point{0, m * 0.02f}, {w * 0.48f, h * 0.47f}, corner); },
            rgb(40, 50, 120));
        c.fill([&](point p) { return sd_round_box(p, mid - point{0, m * 0.01f}, {w * 0.48f, h * 0.46f}, corner); }, look.tile);
        paint_text_fitted(c, text, label, mid - point{0, m * 0.01f}, w * 0.6f, h * 0.6f, look.text, text_fit::line);
        return;
    }
    if (name == "gate_slot") {
        c.fill([&](point p) { return sd_round_box(p, mid, {w * 0.48f, h * 0.48f}, m * 0.14f); }, rgb(120, 144, 156));
        c.fill([&](point p) { return sd_round_box(p, mid, {w * 0.44f, h * 0.44f}, m * 0.11f); }, gate_face);
        c.fill([&](point p) { return sd_segment(p, {w * 0.25f, h * 0.8f}, {w * 0.75f, h * 0.8f}, m * 0.03f); },
            rgb(120, 144, 156));
        return;
    }
    if (name == "gate_pause_dot") {
        c.fill([&](point p) { return sd_circle(p, mid, m * 0.46f); }, rgb(40, 50, 120));
        c.fill([&](point p) { return sd_circle(p, mid, m * 0.38f); }, gate_key_colour);
        return;
    }
    // The pips of the highest level a glyph on the parents' panel was finished at, filling the box's height.
    if (name == "level_mark_1" || name == "level_mark_2") {
        paint_level_mark(c, name.back() == '1' ? writing_level::starts : writing_level::write, {w, 0}, h / 0.32f);
        return;
    }
    // A glyph's cell on the parents' panel, in the colour of how often it was finished.
    if (name.starts_with("band_") && name.size() == 6 && name[5] >= '0' && name[5] <= '3') {
        const paint face = progress_band_colour(name[5] - '0');
        c.fill([&](point p) { return sd_round_box(p, mid, {w * 0.48f, h * 0.48f}, m * 0.18f); }, face);
        return;
    }
    if (name == "gate_bar") {
        c.fill([&](point p) { return sd_round_box(p, mid, {w / 2, h / 2}, h / 2); }, rgb(67, 160, 71));
        return;
    }
    // The demonstration's chalk tip and the mark on the first dot of each stroke.
    if (name == "chalk_tip") {
        c.fill([&](point p) { return sd_circle(p, mid, m * 0.46f); }, rgb(190, 110, 0));
        c.fill([&](point p) { return sd_circle(p, mid, m * 0.36f); }, rgb(255, 236, 150));
        c.fill([&](point p) { return sd_circle(p, mid - point{m * 0.1f, m * 0.1f}, m * 0.12f); }, white);
        return;
    }
    if (name == "stroke_start") {
        c.fill([&](point p) { return sd_ring(p, mid, m * 0.4f, m * 0.09f); }, white);
        c.fill([&](point p) { return sd_ring(p, mid, m * 0.4f, m * 0.05f); }, rgb(67, 160, 71));
        return;
    }
    // The gentle mark on the level to try next: a star.
    if (name == "level_star") {
        unit_frame f{mid.x, mid.y, m / 2};
        fill_units(c, f, [](point p) { return sd_star(p * 0.62f) / 0.62f; }, palette::star_edge);
        fill_units(c, f, [](point p) { return sd_star(p * 0.62f) / 0.62f + 0.12f; }, palette::star);
        return;
    }
    if (name == "chalk_mark") {
        c.fill([&](point p) { return std::fabs(sd_round_box(p, mid, {m * 0.45f, m * 0.45f}, m * 0.18f)) - m * 0.035f; },
            rgb(255, 214, 0));
        return;
    }

    const auto& table = styles();
    auto it = table.find(name);
    if (it == table.end()) {
        // "button:label" and any other operation: a rounded tile with the label.
        const label_look look = button_label_look(name, label);
        paint colour = look.tile;
        paint rim{colour.r * 0.72f, colour.g * 0.72f, colour.b * 0.72f, 1};
        const float corner = m * 0.16f;
        c.fill([&](point p) { return sd_round_box(p, mid + point{0, m * 0.02f}, {w * 0.48f, h * 0.47f}, corner); }, rim);
        c.fill([&](point p) { return sd_round_box(p, mid - point{0, m * 0.01f}, {w * 0.48f, h * 0.46f}, corner); },
            colour);
        paint_text_fitted(c, text, label, mid - point{0, m * 0.01f}, w * 0.8f, h * 0.56f, look.text, text_fit::line);
        // "button:label_chosen": the one of a choice that is in force, framed in white.
        if (name == "label_chosen")
            c.fill([&](point p) {
                return std::fabs(sd_round_box(p, mid - point{0, m * 0.01f}, {w * 0.42f, h * 0.38f}, corner * 0.8f)) - m * 0.03f;
            }, white);
        return;
    }

    // Square tile centred in the sprite's box.
    unit_frame f{mid.x, mid.y, m / 2};
    tile(c, f, it->second.colour);
    it->second.icon(c, f, it->second.colour);
}

}
