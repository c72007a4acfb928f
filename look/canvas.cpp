/*
 * Pictures are built here from two sources: signed distances to shapes, which the fill template
 * turns into edge coverage, and alpha masks, which are painted at their own size or scaled. Both
 * end in canvas::blend, the one place that composites a colour onto a pixel. The fills clip to the
 * canvas before they call it, because blend and at index the pixel bytes directly and need x and y
 * inside the canvas.
 */
#include "look/canvas.h"

#include <numbers>

namespace bram::look {

float sd_circle(point p, point c, float r) { return length(p - c) - r; }

float sd_segment(point p, point a, point b, float radius)
{
    point pa = p - a;
    point ba = b - a;
    float len2 = dot(ba, ba);
    // How far along the segment the nearest point lies, held to its ends, which gives the round
    // caps; a segment of no length acts as a circle. From (0,0) to (10,0) with radius 2, the point
    // (13,4) gives 1.3, held to 1, so the distance is 5 - 2 = 3.
    float h = len2 > 0 ? std::clamp(dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return length(pa - ba * h) - radius;
}

float sd_round_box(point p, point c, point half, float corner)
{
    // A corner larger than half the box would not fit, so it is cut to the shorter half side.
    corner = std::min({corner, half.x, half.y});
    // The box is folded into one quadrant and measured from the centre of its corner circle. With
    // half size (10,6) and corner 2, a point 11 across and 8 down from the centre gives q = (3,4)
    // and distance 5 - 2 = 3. At the centre q = (-8,-4), and the second term of the sum yields -4
    // - 2 = -6.
    point q{std::fabs(p.x - c.x) - half.x + corner, std::fabs(p.y - c.y) - half.y + corner};
    point outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return length(outside) + std::min(std::max(q.x, q.y), 0.f) - corner;
}

float sd_polygon(point p, const std::vector<point>& v)
{
    // The distance to the nearest edge, negative inside by the crossing rule.
    const std::size_t n = v.size();
    // Too few corners enclose nothing, so every point counts as far outside.
    if (n < 3)
        return 1e9f;
    // Distances stay squared through the loop, and one root is taken at the end.
    float d = dot(p - v[0], p - v[0]);
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is included.
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        point e = v[j] - v[i];
        point w = p - v[i];
        float len2 = dot(e, e);
        float h = len2 > 0 ? std::clamp(dot(w, e) / len2, 0.f, 1.f) : 0.f;
        point b = w - e * h;
        d = std::min(d, dot(b, b));
        // An edge counts only if its ends lie on different sides of the point's level. One
        // comparison includes equality and the other does not, so a corner exactly at that level
        // is not counted twice. Accepting all three true or all three false covers rising and
        // falling edges, hence either winding.
        bool c1 = p.y >= v[i].y;
        bool c2 = p.y < v[j].y;
        bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            inside = !inside;
    }
    return (inside ? -1.f : 1.f) * std::sqrt(d);
}

float sd_polyline(point p, const std::vector<point>& v, float radius)
{
    if (v.empty())
        return 1e9f;
    if (v.size() == 1)
        return sd_circle(p, v[0], radius);
    // The smallest distance joins the capsules into one shape with round joints.
    float d = 1e9f;
    for (std::size_t i = 1; i < v.size(); ++i)
        d = std::min(d, sd_segment(p, v[i - 1], v[i], radius));
    return d;
}

std::vector<point> arc_points(point c, float r, float a0, float a1, int steps)
{
    std::vector<point> out;
    steps = std::max(steps, 1);
    // Both ends are included, so there are steps + 1 points; a full turn repeats its first point
    // at the end.
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

std::vector<point> star_points(point c, int points, float r_out, float r_in, float rotation)
{
    std::vector<point> out;
    // Equal radii drop the inner corners: 5 points give a pentagon with 5 corners, or a star with
    // 10, where odd corners take r_in.
    bool star = r_in != r_out;
    int corners = star ? points * 2 : points;
    for (int i = 0; i < corners; ++i) {
        float a = rotation + 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(corners);
        float r = (star && i % 2 == 1) ? r_in : r_out;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

canvas::canvas(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4, 0)
{
}

canvas::canvas(int width, int height, std::vector<std::uint8_t> pixels)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_pixels(std::move(pixels))
{
    // Pixels of another size are not these: the canvas is left blank.
    const std::size_t wanted = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4;
    if (m_pixels.size() != wanted)
        m_pixels.assign(wanted, 0);
}

paint canvas::at(int x, int y) const
{
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void canvas::blend(int x, int y, paint c, float cover)
{
    std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    float sa = std::clamp(c.a * cover, 0.f, 1.f);
    // Leaving here also keeps the division by oa below from meeting zero.
    if (sa <= 0)
        return;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
    if (sa >= 1) {
        p[0] = byte(c.r);
        p[1] = byte(c.g);
        p[2] = byte(c.b);
        p[3] = 255;
        return;
    }
    // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha.
    // Half-transparent red on an empty pixel keeps red at 255 with alpha 128; half-transparent
    // white on opaque black gives 128 in each colour channel.
    float da = p[3] / 255.f;
    float oa = sa + da * (1 - sa);
    auto mix = [&](std::uint8_t dst, float src) {
        return byte((src * sa + (dst / 255.f) * da * (1 - sa)) / oa);
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
    p[3] = byte(oa);
}

void canvas::fill_mask(const alpha_mask& mask, int x, int y, paint colour)
{
    for (int my = 0; my < mask.height; ++my) {
        int cy = y + my;
        if (cy < 0 || cy >= m_height)
            continue;
        for (int mx = 0; mx < mask.width; ++mx) {
            int cx = x + mx;
            if (cx < 0 || cx >= m_width)
                continue;
            if (std::uint8_t a = mask.at(mx, my))
                blend(cx, cy, colour, a / 255.f);
        }
    }
}

void canvas::fill_mask_scaled(const alpha_mask& mask, float left, float top, float w, float h, paint colour)
{
    // The box size is divided by below, so an empty box must stop here.
    if (mask.width <= 0 || mask.height <= 0 || w <= 0 || h <= 0)
        return;
    int x0 = std::max(0, static_cast<int>(std::floor(left)));
    int y0 = std::max(0, static_cast<int>(std::floor(top)));
    int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(left + w)));
    int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(top + h)));
    float sx = static_cast<float>(mask.width) / w;
    float sy = static_cast<float>(mask.height) / h;
    // Reading past the mask gives zero coverage, so the scaled picture fades out at its borders.
    auto sample = [&](int mx, int my) -> float {
        if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height)
            return 0.f;
        return mask.at(mx, my) / 255.f;
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Pixel centres are mapped to mask centres, hence the two halves. A mask 4 wide drawn
            // 8 wide from left 0 puts x = 0 at u = -0.25: a quarter of the weight falls outside
            // and three quarters on column 0. floor is needed because a plain cast would round
            // -0.25 to 0.
            float u = (x + 0.5f - left) * sx - 0.5f;
            float v = (y + 0.5f - top) * sy - 0.5f;
            int iu = static_cast<int>(std::floor(u));
            int iv = static_cast<int>(std::floor(v));
            float fu = u - iu;
            float fv = v - iv;
            float a = sample(iu, iv) * (1 - fu) * (1 - fv) + sample(iu + 1, iv) * fu * (1 - fv) +
                sample(iu, iv + 1) * (1 - fu) * fv + sample(iu + 1, iv + 1) * fu * fv;
            if (a > 0)
                blend(x, y, colour, a);
        }
}

ink_box find_ink(const alpha_mask& mask, std::uint8_t threshold)
{
    ink_box box;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.at(x, y) > threshold) {
                // The first pixel found sets all four sides; taking the minimum with the initial
                // -1 would leave left and top at -1.
                if (box.empty()) {
                    box = {x, y, x, y};
                } else {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
            }
    return box;
}

}
