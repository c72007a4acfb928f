/*
 * Paints into an RGB byte buffer that starts out white, with pixel (0, 0) at the top left. Shapes
 * give fill a signed distance function, which it turns into soft coverage for each pixel, while
 * masks and text bring coverage bytes of their own. Both ways end in blend, the one place that
 * writes pixels, so clipping to the canvas holds for all of them. Later painting lies over earlier
 * painting, so callers draw back to front and call save last.
 */
#pragma once
// The RGB picture that the contact-sheet tools paint: soft-edged discs,
// rings, segments, arrow heads, coverage masks and labels, saved as PNG.
#include "engine/geometry.h"
#include "system/fonts/glyph_picture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace bram::content {

// Channels run from 0 to 1. blend scales them by 255 without clamping them, so values must stay in
// that range.
struct colour {
    float r, g, b;
};

// One colour a stroke, in writing order.
inline constexpr colour stroke_colours[] = {
    {0.85f, 0.15f, 0.15f}, {0.10f, 0.35f, 0.85f}, {0.05f, 0.60f, 0.20f}, {0.90f, 0.50f, 0.00f},
    {0.55f, 0.15f, 0.70f}, {0.00f, 0.60f, 0.65f}, {0.55f, 0.35f, 0.15f}, {0.85f, 0.20f, 0.60f},
};

class sheet_canvas {
public:
    // Three bytes a pixel, row by row without padding. The sizes are widened before they are
    // multiplied, so a large sheet does not overflow int.
    sheet_canvas(int w, int h) : m_w(w), m_h(h), m_px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 255) {}
    int w() const { return m_w; }
    int h() const { return m_h; }

    void blend(int x, int y, colour c, float a)
    {
        // Shapes may hang over the border: pixels outside are dropped here, before the index is
        // worked out.
        if (x < 0 || y < 0 || x >= m_w || y >= m_h || a <= 0)
            return;
        a = std::min(a, 1.0f);
        auto* p = &m_px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_w) + static_cast<std::size_t>(x)) * 3];
        const float v[3] = {c.r, c.g, c.b};
        // Black at a = 0.5 over white gives 255 * 0.5 = 127.5, stored as 128.
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<std::uint8_t>(std::lround(p[i] * (1 - a) + v[i] * 255 * a));
    }
    // Paints where the distance function is below zero, with a one-pixel soft edge.
    template <typename F> void fill(float x0, float y0, float x1, float y1, colour c, float alpha, F&& d)
    {
        // The box grows by a pixel on each side to hold the soft edge, then is cut to the canvas
        // so that no time goes on pixels outside.
        for (int y = std::max(0, static_cast<int>(y0) - 1); y <= std::min(m_h - 1, static_cast<int>(y1) + 1); ++y)
            for (int x = std::max(0, static_cast<int>(x0) - 1); x <= std::min(m_w - 1, static_cast<int>(x1) + 1); ++x)
                blend(x, y, c, alpha * std::clamp(0.5f - d(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.0f, 1.0f));
    }
    void disc(vec2 c, float r, colour col, float alpha)
    {
        fill(c.x - r, c.y - r, c.x + r, c.y + r, col, alpha, [&](float x, float y) { return std::hypot(x - c.x, y - c.y) - r; });
    }
    void ring(vec2 c, float r, float width, colour col, float alpha)
    {
        fill(c.x - r - width, c.y - r - width, c.x + r + width, c.y + r + width, col, alpha,
            [&](float x, float y) { return std::fabs(std::hypot(x - c.x, y - c.y) - r) - width / 2; });
    }
    void segment(vec2 a, vec2 b, float width, colour col, float alpha)
    {
        fill(std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width, std::max(a.y, b.y) + width,
            col, alpha, [&](float x, float y) {
                float dx = b.x - a.x, dy = b.y - a.y;
                float len2 = dx * dx + dy * dy;
                // Clamping t to the segment makes the ends round. When a and b coincide, t stays 0
                // and a disc of diameter `width` is drawn.
                float t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
                return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) - width / 2;
            });
    }
    void triangle(vec2 a, vec2 b, vec2 c, colour col, float alpha)
    {
        // Signed distance from (x, y) to the endless line through p and q; 0 if the two points
        // coincide.
        auto edge = [](vec2 p, vec2 q, float x, float y) {
            float nx = q.y - p.y, ny = p.x - q.x;
            float len = std::hypot(nx, ny);
            return len > 0 ? ((x - p.x) * nx + (y - p.y) * ny) / len : 0.0f;
        };
        // The corner c tells which side is inside, so the corners may come in either winding
        // order.
        float sign = edge(a, b, c.x, c.y) > 0 ? -1.0f : 1.0f;
        fill(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), col,
            alpha, [&](float x, float y) {
                return std::max({sign * edge(a, b, x, y), sign * edge(b, c, x, y), sign * edge(c, a, x, y)});
            });
    }
    // An arrow head at the middle of a-b, pointing from a to b.
    void arrow(vec2 a, vec2 b, float size, colour col)
    {
        float len = std::hypot(b.x - a.x, b.y - a.y);
        if (len <= 0)
            return;
        float ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
        // The tip lies half a size past the middle, which centres the head there: from (0, 0) to
        // (10, 0) with size 4, the tip is at x = 7 and the back at x = 3.
        vec2 tip{(a.x + b.x) / 2 + ux * size / 2, (a.y + b.y) / 2 + uy * size / 2};
        vec2 back{tip.x - ux * size, tip.y - uy * size};
        triangle(tip, {back.x - uy * size / 2, back.y + ux * size / 2}, {back.x + uy * size / 2, back.y - ux * size / 2}, col, 0.9f);
    }
    // Coverage as a mask in one colour, its top left corner at (x, y).
    void mask(const text::coverage& m, int x, int y, colour col, float alpha)
    {
        for (int j = 0; j < m.h; ++j)
            for (int i = 0; i < m.w; ++i)
                if (auto a = m.at(i, j))
                    blend(x + i, y + j, col, alpha * static_cast<float>(a) / 255.0f);
    }
    // A picture ("caption:..", "glyph:..") in a box centred on c.
    void picture(const std::string& name, vec2 c, int w, int h, colour col)
    {
        mask(text::render_picture(name, w, h), static_cast<int>(c.x) - w / 2, static_cast<int>(c.y) - h / 2, col, 1);
    }
    // A one-line label centred on c; `width_per_char` scales the box to the text's length.
    void label(const std::string& s, vec2 c, int height, colour col, float width_per_char = 1.0f)
    {
        // size() counts bytes, so UTF-8 text beyond ASCII gets a wider box than its letters
        // suggest. One character counts as two: "7" at height 20 gets a box 40 wide.
        int width = static_cast<int>(static_cast<float>(height) * width_per_char * static_cast<float>(std::max<std::size_t>(2, s.size())));
        picture("caption:" + s, c, width, height, col);
    }
    bool save(const std::string& path)
    {
        // The surface borrows m_px instead of copying it, so the buffer must outlive it; freeing
        // the surface leaves the pixels alone.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(m_px.data(), m_w, m_h, 24, m_w * 3, SDL_PIXELFORMAT_RGB24);
        if (!s)
            return false;
        bool ok = IMG_SavePNG(s, path.c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

private:
    int m_w, m_h;
    std::vector<std::uint8_t> m_px;
};

}
