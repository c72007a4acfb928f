#pragma once
// A small RGBA image that pictures are painted into before they become
// textures. Shapes are given as signed distance functions in pixels
// (negative inside), which gives anti-aliased edges for free and lets
// shapes be combined with min/max. Plain C++: no SDL here.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bram::look {

struct point {
    float x = 0;
    float y = 0;
};

inline point operator+(point a, point b) { return {a.x + b.x, a.y + b.y}; }
inline point operator-(point a, point b) { return {a.x - b.x, a.y - b.y}; }
inline point operator*(point a, float s) { return {a.x * s, a.y * s}; }
inline float dot(point a, point b) { return a.x * b.x + a.y * b.y; }
inline float length(point a) { return std::sqrt(dot(a, a)); }

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct paint {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

inline paint rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
inline paint with_alpha(paint p, float a) { return {p.r, p.g, p.b, a}; }

// --- signed distances, in the units of the points given ---
float sd_circle(point p, point centre, float radius);
// A capsule: the segment a-b thickened by radius.
float sd_segment(point p, point a, point b, float radius);
float sd_round_box(point p, point centre, point half_size, float corner);
// A closed polygon in either winding.
float sd_polygon(point p, const std::vector<point>& vertices);
// An open polyline thickened by radius.
float sd_polyline(point p, const std::vector<point>& vertices, float radius);
// A ring: the outline of a circle, `thickness` wide.
inline float sd_ring(point p, point centre, float radius, float thickness)
{
    return std::fabs(sd_circle(p, centre, radius)) - thickness / 2;
}

// The points of a circular arc from angle a0 to a1 (radians, counter-clockwise
// in a y-up frame), `steps` segments.
std::vector<point> arc_points(point centre, float radius, float a0, float a1, int steps);
// A regular star or polygon: `points` tips at radius r_out, alternating with r_in (r_in = r_out: polygon).
std::vector<point> star_points(point centre, int points, float r_out, float r_in, float rotation);

// An alpha mask, as text rendering yields it: one byte of coverage a pixel.
struct alpha_mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
    std::uint8_t at(int x, int y) const { return alpha[static_cast<std::size_t>(y) * width + x]; }
};

class canvas {
public:
    canvas(int width, int height);
    // A canvas of these pixels (R, G, B, A bytes, rows top to bottom); they must be width * height * 4.
    canvas(int width, int height, std::vector<std::uint8_t> pixels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // R, G, B, A bytes, rows top to bottom.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    paint at(int x, int y) const;

    // Paints `colour` where sdf < 0. The sdf is called with pixel centres in
    // the canvas's own frame (x right, y down); its value is in pixels and
    // must not change faster than the distance moved (true distances and
    // their min, max and offsets do not), which lets whole runs of pixels
    // that are surely outside or inside be passed without calling it. Only
    // the given box (inclusive pixel bounds, clipped) is visited.
    template <typename Sdf> void fill(Sdf&& sdf, paint colour, int x0, int y0, int x1, int y1)
    {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, m_width - 1);
        y1 = std::min(y1, m_height - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1;) {
                float d = sdf(point{x + 0.5f, y + 0.5f});
                if (d >= 0.5f) {
                    x += 1 + static_cast<int>(std::min(d - 0.5f, 1e6f));
                    continue;
                }
                if (d <= -0.5f) {
                    int run = static_cast<int>(std::min(-0.5f - d, 1e6f));
                    for (int end = std::min(x + run, x1); x <= end; ++x)
                        blend(x, y, colour, 1.f);
                    continue;
                }
                blend(x, y, colour, 0.5f - d);
                ++x;
            }
    }
    template <typename Sdf> void fill(Sdf&& sdf, paint colour) { fill(sdf, colour, 0, 0, m_width - 1, m_height - 1); }

    // Paints `colour` through the mask placed with its top-left corner at (x, y).
    void fill_mask(const alpha_mask& mask, int x, int y, paint colour);
    // Paints the mask scaled into the box (left, top, width, height) with bilinear sampling.
    void fill_mask_scaled(const alpha_mask& mask, float left, float top, float width, float height, paint colour);

    // "Over" compositing of one pixel with coverage 0..1.
    void blend(int x, int y, paint colour, float cover);

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

// The tight box of the mask's pixels above `threshold`: left, top, right, bottom
// (inclusive); all -1 when the mask is empty.
struct ink_box {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    bool empty() const { return left < 0; }
    int width() const { return empty() ? 0 : right - left + 1; }
    int height() const { return empty() ? 0 : bottom - top + 1; }
};
ink_box find_ink(const alpha_mask& mask, std::uint8_t threshold = 8);

}
