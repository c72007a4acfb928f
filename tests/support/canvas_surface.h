/*
 * Implements the drawing surface in software: pictures and layers are canvases in memory, and
 * every drawing call ends in blends onto the current target, which is the window or a layer.
 * Rectangles, turned pictures and triangles each give a bounding box to one shared pixel walk,
 * which applies the clip, and then decide per pixel centre what to sample or skip. Switching to a
 * layer lifts the clip, and switching back restores the one last set for the window.
 */
#pragma once
// A drawing surface on canvases in memory, for tests of what the look draws
// without a window. Pictures are sampled at the nearest pixel and every
// target pixel is decided by its centre alone, so a frame drawn under a clip
// gives inside the clip exactly the pixels of the frame drawn whole.
#include "look/surface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace bram::testing {

class canvas_surface final : public look::drawing_surface {
public:
    canvas_surface(int width, int height) : m_window(width, height) {}

    const look::canvas& window() const { return m_window; }

    std::unique_ptr<look::surface_picture> upload(const look::canvas& c) override
    {
        // The picture holds its own copy, so later changes to the caller's canvas do not reach it.
        return std::make_unique<picture>(c);
    }
    std::unique_ptr<look::surface_picture> make_layer(int width, int height) override
    {
        return std::make_unique<picture>(look::canvas(width, height));
    }
    bool set_target(look::surface_picture* layer) override
    {
        // The cast requires a layer made by this class. The layer stays the caller's and must
        // outlive its time as target.
        m_target = layer ? &static_cast<picture*>(layer)->pixels : &m_window;
        m_clip = layer ? everywhere : m_window_clip;
        return true;
    }
    std::string last_error() const override { return {}; }

    void draw(look::surface_picture& p, const look::frect* dst, look::colour8 tint) override
    {
        const look::canvas& from = static_cast<picture&>(p).pixels;
        const look::frect r = dst ? *dst : look::frect{0, 0, static_cast<float>(m_target->width()),
                                               static_cast<float>(m_target->height())};
        paste(from, r, 0, tint);
    }
    void draw_turned(look::surface_picture& p, const look::frect& dst, double degrees) override
    {
        paste(static_cast<picture&>(p).pixels, dst, degrees, {});
    }
    void draw_triangles(look::surface_picture& p, std::span<const look::vertex> corners,
        std::span<const int> indices) override
    {
        const look::canvas& from = static_cast<picture&>(p).pixels;
        // Adding 2 to t, rather than subtracting from the unsigned size, keeps an empty list from
        // wrapping round. Leftover indices are ignored: 7 indices give two triangles.
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
            triangle(from, corners[indices[t]], corners[indices[t + 1]], corners[indices[t + 2]]);
    }
    void fill(const look::frect& r, look::colour8 colour, bool) override
    {
        // The scene replaces only with opaque colours, where blending over is the same.
        each_pixel(r.x, r.y, r.x + r.w, r.y + r.h, [&](int x, int y, float, float) {
            m_target->blend(x, y, paint_of(colour), 1);
        });
    }
    void clip(const look::pixel_rect* r) override
    {
        m_clip = r ? *r : everywhere;
        // A clip set while a layer is the target lasts only until the next set_target and leaves
        // the window's clip alone.
        if (m_target == &m_window)
            m_window_clip = m_clip;
    }

private:
    struct picture final : look::surface_picture {
        explicit picture(look::canvas c) : pixels(std::move(c)) {}
        int width() const override { return pixels.width(); }
        int height() const override { return pixels.height(); }
        look::canvas pixels;
    };

    static look::paint paint_of(look::colour8 c) { return look::rgb(c.r, c.g, c.b, c.a / 255.f); }

    // Calls f(x, y, cx, cy) for each target pixel inside the clip whose centre (cx, cy) lies in the box.
    template <typename F> void each_pixel(float x0, float y0, float x1, float y1, F&& f)
    {
        // These bounds are only a generous first cut; the centre test below decides. It is half
        // open, so boxes sharing an edge never both claim a pixel: for x from 1.5 to 3.5 the
        // columns visited are 1 to 4, and centres 1.5 and 2.5 pass while 3.5 does not.
        const int left = std::max({0, m_clip.x0, static_cast<int>(std::floor(x0))});
        const int top = std::max({0, m_clip.y0, static_cast<int>(std::floor(y0))});
        const int right = std::min({m_target->width(), m_clip.x1, static_cast<int>(std::ceil(x1)) + 1});
        const int bottom = std::min({m_target->height(), m_clip.y1, static_cast<int>(std::ceil(y1)) + 1});
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                if (cx >= x0 && cx < x1 && cy >= y0 && cy < y1)
                    f(x, y, cx, cy);
            }
    }

    // The source pixel at u, v (0..1), multiplied by `tint`.
    static look::paint sample(const look::canvas& from, float u, float v, look::colour8 tint)
    {
        // The clamp catches coordinates at or just past the edge, which triangle corners can give:
        // with a width of 4, u = 0.5 picks column 2 and u = 1 would pick column 4 but is held at
        // 3. The picture needs at least one pixel each way.
        const int sx = std::clamp(static_cast<int>(u * static_cast<float>(from.width())), 0, from.width() - 1);
        const int sy = std::clamp(static_cast<int>(v * static_cast<float>(from.height())), 0, from.height() - 1);
        const look::paint s = from.at(sx, sy);
        return {s.r * tint.r / 255.f, s.g * tint.g / 255.f, s.b * tint.b / 255.f, s.a * tint.a / 255.f};
    }

    void paste(const look::canvas& from, const look::frect& r, double degrees, look::colour8 tint)
    {
        if (r.w <= 0 || r.h <= 0)
            return;
        const float mx = r.x + r.w / 2, my = r.y + r.h / 2;
        const float a = static_cast<float>(degrees * std::numbers::pi / 180);
        const float c = std::cos(a), s = std::sin(a);
        // Half the diagonal, so the box holds the rectangle at any angle: 6 by 8 reaches 5 from
        // the middle.
        const float reach = std::hypot(r.w, r.h) / 2;
        each_pixel(mx - reach, my - reach, mx + reach, my + reach, [&](int x, int y, float cx, float cy) {
            // Back from the turned picture into its own frame.
            const float dx = cx - mx, dy = cy - my;
            // Applies the inverse turn, so each target pixel is visited once and turning leaves no
            // holes. At 90 degrees u grows with dy, so the picture's right edge points towards
            // larger y.
            const float u = (dx * c + dy * s) / r.w + 0.5f;
            const float v = (-dx * s + dy * c) / r.h + 0.5f;
            if (u >= 0 && u < 1 && v >= 0 && v < 1)
                m_target->blend(x, y, sample(from, u, v, tint), 1);
        });
    }

    void triangle(const look::canvas& from, const look::vertex& a, const look::vertex& b, const look::vertex& c)
    {
        // Twice the signed area. Its sign follows the corner order and cancels in the weights
        // below, so both windings are drawn; zero means the corners lie on a line and would divide
        // by zero.
        const float area = (b.at.x - a.at.x) * (c.at.y - a.at.y) - (b.at.y - a.at.y) * (c.at.x - a.at.x);
        if (area == 0)
            return;
        const float x0 = std::min({a.at.x, b.at.x, c.at.x}), x1 = std::max({a.at.x, b.at.x, c.at.x});
        const float y0 = std::min({a.at.y, b.at.y, c.at.y}), y1 = std::max({a.at.y, b.at.y, c.at.y});
        each_pixel(x0, y0, x1, y1, [&](int x, int y, float cx, float cy) {
            // Each weight is the share of the area opposite its corner. With corners (0,0), (4,0),
            // (0,4) the area value is 16, and the centre (0.5,0.5) gets 12/16 = 0.75 for a and
            // 0.125 each for b and c. A weight of zero, exactly on an edge, still counts as
            // inside.
            const float wa = ((b.at.x - cx) * (c.at.y - cy) - (b.at.y - cy) * (c.at.x - cx)) / area;
            const float wb = ((c.at.x - cx) * (a.at.y - cy) - (c.at.y - cy) * (a.at.x - cx)) / area;
            const float wc = 1 - wa - wb;
            if (wa < 0 || wb < 0 || wc < 0)
                return;
            auto mix = [&](float p, float q, float r) { return wa * p + wb * q + wc * r; };
            // The weights are not negative and sum to 1, so each mixed channel stays within its
            // corners' range and fits a byte after rounding.
            const look::colour8 tint{static_cast<std::uint8_t>(std::lround(mix(a.colour.r, b.colour.r, c.colour.r))),
                static_cast<std::uint8_t>(std::lround(mix(a.colour.g, b.colour.g, c.colour.g))),
                static_cast<std::uint8_t>(std::lround(mix(a.colour.b, b.colour.b, c.colour.b))),
                static_cast<std::uint8_t>(std::lround(mix(a.colour.a, b.colour.a, c.colour.a)))};
            m_target->blend(x, y, sample(from, mix(a.uv.x, b.uv.x, c.uv.x), mix(a.uv.y, b.uv.y, c.uv.y), tint), 1);
        });
    }

    static constexpr look::pixel_rect everywhere{0, 0, 1 << 30, 1 << 30};
    look::canvas m_window;
    look::canvas* m_target = &m_window;
    look::pixel_rect m_clip = everywhere;
    look::pixel_rect m_window_clip = everywhere; // a layer is drawn unclipped
};

}
