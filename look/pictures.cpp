#include "look/pictures.h"

#include "system/fonts/glyph_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace bram::look {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

alpha_mask crop(const alpha_mask& m, const ink_box& b)
{
    alpha_mask out;
    out.width = b.width();
    out.height = b.height();
    out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.alpha[static_cast<std::size_t>(y) * out.width + x] = m.at(b.left + x, b.top + y);
    return out;
}

void paint_dot(canvas& c, dot_look look)
{
    const float s = static_cast<float>(std::min(c.width(), c.height()));
    const point mid{c.width() / 2.f, c.height() / 2.f};
    switch (look) {
    case dot_look::untraced:
        // Not drawn: a dot with alpha 0 is hidden.
        break;
    case dot_look::previewed:
        // A solid disc; the tint's alpha makes the way ahead fade. The
        // renderer lays a white base under it, so it shows on the dark model.
        c.fill([&](point p) { return sd_circle(p, mid, s * 0.43f); }, palette::dot);
        c.fill([&](point p) { return sd_ring(p, mid, s * 0.40f, s * 0.07f); }, palette::dot_edge);
        break;
    case dot_look::lit:
        // A white rim parts the orange from the dark model under it.
        c.fill([&](point p) { return sd_circle(p, mid, s * 0.49f); }, palette::dot_rim);
        c.fill([&](point p) { return sd_circle(p, mid, s * 0.43f); }, palette::dot_edge);
        c.fill([&](point p) { return sd_circle(p, mid, s * 0.35f); }, palette::dot);
        // A highlight off the centre, so the centre keeps the dot's colour.
        c.fill([&](point p) { return sd_circle(p, mid + point{-s * 0.14f, -s * 0.14f}, s * 0.08f); },
            rgb(255, 236, 200, 0.9f));
        break;
    }
}

void paint_board(canvas& c)
{
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    const float m = std::min(w, h);
    const point mid{w / 2, h / 2};
    const float frame = m * 0.035f;
    // The wooden frame, then the slate with a faint haze of old chalk.
    c.fill([&](point p) { return sd_round_box(p, mid, {w / 2, h / 2}, m * 0.045f); }, rgb(139, 94, 60));
    c.fill([&](point p) { return sd_round_box(p, mid, {w / 2 - frame * 0.35f, h / 2 - frame * 0.35f}, m * 0.04f); },
        rgb(160, 112, 74));
    c.fill([&](point p) { return sd_round_box(p, mid, {w / 2 - frame, h / 2 - frame}, m * 0.02f); }, palette::board);
    const point hazes[3] = {{0.3f, 0.35f}, {0.7f, 0.6f}, {0.45f, 0.75f}};
    for (const auto& hz : hazes) {
        point centre{hz.x * w, hz.y * h};
        float r = m * 0.28f;
        c.fill(
            [&](point p) {
                if (sd_round_box(p, mid, {w / 2 - frame, h / 2 - frame}, m * 0.02f) > 0)
                    return 1.f;
                // Coverage falling from 1 at the centre to 0 at the rim: a soft glow.
                float d = length(p - centre) / r;
                return d - 0.5f;
            },
            rgb(255, 255, 255, 0.035f), static_cast<int>(centre.x - r), static_cast<int>(centre.y - r),
            static_cast<int>(centre.x + r) + 1, static_cast<int>(centre.y + r) + 1);
    }
}

// The ten shapes, in unit coordinates with radius about 1.
std::vector<point> shape_outline(int n)
{
    const point o{0, 0};
    switch (n) {
    case 1:
        return {{-0.9f, -0.9f}, {0.9f, -0.9f}, {0.9f, 0.9f}, {-0.9f, 0.9f}};
    case 2:
        return {{-0.98f, -0.6f}, {0.98f, -0.6f}, {0.98f, 0.6f}, {-0.98f, 0.6f}};
    case 3:
        return star_points({0, -0.12f}, 3, 1.05f, 1.05f, pi / 2);
    case 4:
        return star_points({0, -0.05f}, 5, 1.0f, 1.0f, pi / 2);
    case 5:
        return star_points(o, 6, 1.0f, 1.0f, pi / 2);
    case 6:
        return {{0, 1}, {0.7f, 0}, {0, -1}, {-0.7f, 0}};
    case 8: {
        std::vector<point> v;
        for (int i = 0; i < 96; ++i) {
            float a = 2 * pi * static_cast<float>(i) / 96;
            v.push_back({std::cos(a), 0.64f * std::sin(a)});
        }
        return v;
    }
    case 9: {
        std::vector<point> v;
        for (int i = 0; i < 128; ++i) {
            float t = 2 * pi * static_cast<float>(i) / 128;
            float x = 16 * std::pow(std::sin(t), 3.f);
            float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            v.push_back({x / 17.f, (y + 2.5f) / 17.f});
        }
        return v;
    }
    case 10:
        return star_points({0, -0.06f}, 5, 1.05f, 0.45f, pi / 2);
    default:
        return {};
    }
}

void paint_shape(canvas& c, int n)
{
    const float m = static_cast<float>(std::min(c.width(), c.height()));
    unit_frame f{c.width() / 2.f, c.height() / 2.f, m * 0.46f};
    const float edge = 0.035f;
    if (n == 7) {
        fill_units(c, f, [&](point p) { return sd_circle(p, {0, 0}, 1); }, palette::track);
        fill_units(c, f, [&](point p) { return sd_ring(p, {0, 0}, 1, edge); }, palette::track_edge);
        return;
    }
    auto outline = shape_outline(n);
    if (outline.empty()) {
        // An unknown shape number: a plain frame, so the screen still shows a track.
        fill_units(c, f, [&](point p) { return std::fabs(sd_round_box(p, {0, 0}, {0.9f, 0.9f}, 0.2f)) - edge; },
            palette::track_edge);
        return;
    }
    fill_units(c, f, [&](point p) { return sd_polygon(p, outline); }, palette::track);
    fill_units(c, f, [&](point p) { return std::fabs(sd_polygon(p, outline)) - edge / 2; }, palette::track_edge);
}

}

// Three star places in a row, the first `earned` of them gold; the places
// still to earn are pale outlines, so a child sees there is more to win.
void paint_stars(canvas& c, int earned)
{
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    const float slot = std::min(w / 3, h);
    const float outer = slot * 0.46f;
    const float inner = outer * 0.45f;
    for (int k = 0; k < 3; ++k) {
        const point centre{w / 2 + (static_cast<float>(k) - 1) * slot, h / 2};
        // A tip straight up: y points down in the canvas.
        const std::vector<point> star = star_points(centre, 5, outer, inner, -std::numbers::pi_v<float> / 2);
        const float edge = std::max(1.f, slot * 0.06f);
        if (k < earned) {
            c.fill([&](point p) { return sd_polygon(p, star); }, palette::star);
            c.fill([&](point p) { return std::fabs(sd_polygon(p, star)) - edge / 2; }, palette::star_edge);
        } else {
            c.fill([&](point p) { return std::fabs(sd_polygon(p, star)) - edge / 2; }, rgb(255, 255, 255, 0.7f));
        }
    }
}

dot_look dot_look_for(std::uint8_t alpha)
{
    if (alpha == 0)
        return dot_look::untraced;
    if (alpha >= 250)
        return dot_look::lit;
    return dot_look::previewed;
}

std::string picture_key(const picture_request& r)
{
    std::string key = std::to_string(static_cast<int>(r.name.kind)) + ":" + r.name.arg + "|" + std::to_string(r.width) +
        "x" + std::to_string(r.height);
    if (r.name.kind == picture_kind::dot)
        key += "|" + std::to_string(static_cast<int>(r.look));
    if (r.name.kind == picture_kind::button)
        key += "|" + r.label;
    return key;
}

void paint_text_fitted(canvas& c, text_source& text, const std::string& s, point centre, float max_w, float max_h,
    paint colour, text_fit fit)
{
    if (s.empty() || max_w < 1 || max_h < 1)
        return;
    // A first rendering measures the text; a second at the fitting size paints it.
    int em = std::max(8, static_cast<int>(max_h));
    for (int pass = 0; pass < 2; ++pass) {
        alpha_mask m = text.render(s, em);
        ink_box ink = find_ink(m);
        if (ink.empty())
            return;
        float w = static_cast<float>(ink.width());
        float h = fit == text_fit::ink ? static_cast<float>(ink.height()) : static_cast<float>(m.height);
        float scale = std::min(max_w / w, max_h / h);
        if (pass == 0) {
            em = std::clamp(static_cast<int>(static_cast<float>(em) * scale), 4, 2048);
            continue;
        }
        // Paint at exactly the fitting size; the scale left is close to 1.
        if (fit == text_fit::ink) {
            alpha_mask inked = crop(m, ink);
            float dw = w * scale;
            float dh = static_cast<float>(ink.height()) * scale;
            c.fill_mask_scaled(inked, centre.x - dw / 2, centre.y - dh / 2, dw, dh, colour);
        } else {
            scale = std::min(scale, 1.f);
            float dw = static_cast<float>(m.width) * scale;
            float dh = static_cast<float>(m.height) * scale;
            // Centre the letters' ink across, the line box up and down.
            float ink_mid = (static_cast<float>(ink.left) + w / 2) * scale;
            c.fill_mask_scaled(m, centre.x - ink_mid, centre.y - dh / 2, dw, dh, colour);
        }
    }
}

canvas paint_picture(const picture_request& r, text_source& text)
{
    canvas c(r.width, r.height);
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    const point mid{w / 2, h / 2};
    switch (r.name.kind) {
    case picture_kind::dot:
        paint_dot(c, r.look);
        break;
    case picture_kind::board:
        paint_board(c);
        break;
    case picture_kind::glyph: {
        // The model under the dots, dark enough to see against the sky, placed
        // exactly as the content checks place it, so the dots sit on this very ink.
        std::string error;
        auto ink = text::render_picture("glyph:" + r.name.arg, c.width(), c.height(), &error);
        if (!error.empty()) {
            paint_text_fitted(c, text, r.name.arg, mid, w, h, palette::model, text_fit::ink);
            break;
        }
        c.fill_mask({ink.w, ink.h, std::move(ink.a)}, 0, 0, palette::model);
        break;
    }
    case picture_kind::caption:
        paint_text_fitted(c, text, r.name.arg, mid, w * 0.96f, h * 0.9f, palette::caption, text_fit::line);
        break;
    case picture_kind::shape: {
        int n = 0;
        for (char ch : r.name.arg)
            n = (ch >= '0' && ch <= '9' && n < 1000) ? n * 10 + (ch - '0') : n;
        paint_shape(c, n);
        break;
    }
    case picture_kind::button:
        paint_button(c, r.name.arg, r.label, text);
        break;
    case picture_kind::progress:
        // Painted by the renderer, which holds the record; nothing here.
        break;
    case picture_kind::stars:
        paint_stars(c, std::clamp(std::atoi(r.name.arg.c_str()), 0, 3));
        break;
    case picture_kind::unknown:
        // A dashed frame marks a picture the program does not know.
        c.fill(
            [&](point p) {
                float d = std::fabs(sd_round_box(p, mid, {w / 2 - 2, h / 2 - 2}, std::min(w, h) * 0.1f)) - 1.5f;
                bool gap = static_cast<int>((p.x + p.y) / 8) % 2 == 0;
                return gap ? 1.f : d;
            },
            rgb(200, 60, 160, 0.8f));
        break;
    }
    return c;
}

canvas paint_cue(cue_part part, int side)
{
    canvas c(std::max(1, side), std::max(1, side));
    const float s = static_cast<float>(c.width());
    const point mid{s / 2, s / 2};
    switch (part) {
    case cue_part::ring:
        // A ring around the next dot, wider than a lit dot, so that a stroke
        // starting under a lit dot still shows where to go on.
        c.fill([&](point p) { return sd_ring(p, mid, s * 0.40f, s * 0.13f); }, palette::dot_rim);
        c.fill([&](point p) { return sd_ring(p, mid, s * 0.40f, s * 0.07f); }, palette::dot_edge);
        break;
    case cue_part::arrow: {
        // An arrow along +x, dark orange in a white outline: a shaft into a
        // head, since a bare chevron pointing down reads as a tick.
        const std::vector<point> head{{s * 0.52f, s * 0.24f}, {s * 0.82f, s * 0.5f}, {s * 0.52f, s * 0.76f}};
        const std::vector<point> shaft{{s * 0.16f, s * 0.5f}, {s * 0.8f, s * 0.5f}};
        auto arrow = [&](point p, float half) { return std::min(sd_polyline(p, head, half), sd_polyline(p, shaft, half)); };
        c.fill([&](point p) { return arrow(p, s * 0.11f); }, palette::dot_rim);
        c.fill([&](point p) { return arrow(p, s * 0.06f); }, palette::dot_edge);
        break;
    }
    }
    return c;
}

float widest_line_half(float view_width, float view_height, std::size_t points)
{
    const float area = std::max(1.0f, view_width) * std::max(1.0f, view_height);
    const float by_points = std::sqrt(4 * area / static_cast<float>(std::max<std::size_t>(1, points))) / 2;
    return std::max(0.5f, std::min(view_height / 2, by_points));
}

canvas paint_polyline(int width, int height, const std::vector<point>& points, float half_width, paint colour)
{
    canvas c(std::max(1, width), std::max(1, height));
    if (points.empty())
        return c;
    if (points.size() == 1) {
        c.fill([&](point p) { return sd_circle(p, points[0], half_width); }, colour);
        return c;
    }
    // The canvas is filled row by row; each row looks only at the segments
    // that reach it, which keeps a long track quick to paint. Leaving out
    // segments that cannot ink the row keeps the distance true where it matters.
    const float reach = half_width + 1;
    float row = -1;
    std::vector<std::size_t> near;
    auto sdf = [&](point p) {
        if (p.y != row) {
            row = p.y;
            near.clear();
            for (std::size_t i = 1; i < points.size(); ++i)
                if (std::min(points[i - 1].y, points[i].y) - reach <= p.y && p.y <= std::max(points[i - 1].y, points[i].y) + reach)
                    near.push_back(i);
        }
        float d = 1e9f;
        for (std::size_t i : near)
            d = std::min(d, sd_segment(p, points[i - 1], points[i], half_width));
        return d;
    };
    c.fill(sdf, colour);
    return c;
}

}
