#include "tools/content/dot_layout.h"

#include "tools/content/screen_ink.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bram::content {

namespace {

float dist(vec2 a, vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

float nearest(vec2 p, const std::vector<vec2>& others)
{
    float best = std::numeric_limits<float>::max();
    for (auto q : others)
        best = std::min(best, dist(p, q));
    return best;
}

constexpr float step = 0.01f; // world units a dot is moved at a time

// Whether a point lies deep enough in the ink.
bool inside_enough(const ink_depth* ink, vec2 p)
{
    return !ink || ink->at(p) >= inside_share * ink->stroke_width(p, width_around);
}

}

std::vector<int> stroke_of_dots(const std::vector<int>& strokes, int dots)
{
    std::vector<int> out;
    for (std::size_t s = 0; s < strokes.size(); ++s)
        for (int i = 0; i < strokes[s]; ++i)
            out.push_back(static_cast<int>(s));
    while (static_cast<int>(out.size()) < dots)
        out.push_back(static_cast<int>(strokes.size()));
    out.resize(static_cast<std::size_t>(std::max(0, dots)));
    return out;
}

namespace {

// Arc lengths along the curve of the stroke's corner waypoints.
std::vector<float> corner_lengths(const stroke_geometry& s, const std::vector<vec2>& curve, const glyph_box& box)
{
    std::vector<float> out;
    std::vector<float> walked{0};
    for (std::size_t i = 1; i < curve.size(); ++i)
        walked.push_back(walked.back() + dist(curve[i - 1], curve[i]));
    std::size_t from = 0;
    for (const auto& w : s.points) {
        if (!w.corner)
            continue;
        vec2 at = box.to_world(w.at);
        std::size_t best = from;
        for (std::size_t i = from; i < curve.size(); ++i)
            if (dist(curve[i], at) < dist(curve[best], at))
                best = i;
        out.push_back(walked[best]);
        from = best;
    }
    return out;
}

// Dots spread between `from` and `to`; with corners, a dot on each corner
// inside the span and the gaps shared out among the pieces by their length.
std::vector<vec2> spread(const std::vector<vec2>& curve, float from, float to, int dots, std::vector<float> corners)
{
    std::erase_if(corners, [&](float c) { return c <= from + 1e-3f || c >= to - 1e-3f; });
    int gaps = dots - 1;
    if (corners.empty() || gaps < static_cast<int>(corners.size()) + 1)
        return spread_along(curve, from, to, dots);
    std::vector<float> bounds{from};
    bounds.insert(bounds.end(), corners.begin(), corners.end());
    bounds.push_back(to);
    const std::size_t pieces = bounds.size() - 1;
    std::vector<int> share(pieces, 1);
    int left = gaps - static_cast<int>(pieces);
    float span = to - from;
    // Largest remainder: each piece gets gaps in proportion to its length.
    std::vector<float> want(pieces);
    for (std::size_t i = 0; i < pieces; ++i)
        want[i] = (bounds[i + 1] - bounds[i]) / span * static_cast<float>(gaps) - 1;
    while (left-- > 0) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < pieces; ++i)
            if (want[i] - static_cast<float>(share[i] - 1) > want[best] - static_cast<float>(share[best] - 1))
                best = i;
        ++share[best];
    }
    std::vector<vec2> out;
    for (std::size_t i = 0; i < pieces; ++i) {
        auto part = spread_along(curve, bounds[i], bounds[i + 1], share[i] + 1);
        out.insert(out.end(), part.begin() + (i == 0 ? 0 : 1), part.end());
    }
    return out;
}

// Moves a dot that lies too near the edge of the ink up the slope of the
// depth, a little at a time, at most `reach` world units.
vec2 into_ink(const ink_depth* ink, vec2 p, float reach)
{
    if (!ink)
        return p;
    vec2 start = p;
    for (int i = 0; i < 100 && !inside_enough(ink, p) && dist(p, start) < reach; ++i) {
        constexpr float h = 0.02f;
        float gx = ink->at({p.x + h, p.y}) - ink->at({p.x - h, p.y});
        float gy = ink->at({p.x, p.y + h}) - ink->at({p.x, p.y - h});
        float g = std::hypot(gx, gy);
        if (g <= 0)
            break;
        p = {p.x + step * gx / g, p.y + step * gy / g};
    }
    return p;
}

// Moves a dot that lies in the outer part of its stroke across the stroke
// (along `across`, a unit vector) towards the centre line, while the ink
// gets deeper, at most `reach` world units.
vec2 towards_centre(const ink_depth* ink, vec2 p, vec2 across, float reach)
{
    if (!ink || ink->at(p) >= 0.35f * ink->stroke_width(p, width_around))
        return p;
    // Which way is deeper, looked at two pixels off.
    float h = 2 / ink->px_per_unit;
    float side = ink->at({p.x + across.x * h, p.y + across.y * h}) >= ink->at({p.x - across.x * h, p.y - across.y * h}) ? 1.0f : -1.0f;
    for (float moved = 0; moved < reach; moved += step) {
        vec2 next{p.x + side * across.x * step, p.y + side * across.y * step};
        if (ink->at(next) < ink->at(p) || ink->at(p) >= 0.35f * ink->stroke_width(p, width_around))
            break;
        p = next;
    }
    return p;
}

}

std::vector<vec2> lay_out_dots(const glyph_geometry& g, const glyph_box& box, const ink_depth* ink)
{
    std::vector<vec2> out;
    for (const auto& s : g.strokes) {
        std::vector<vec2> curve;
        for (auto u : stroke_curve(s))
            curve.push_back(box.to_world(u));
        if (curve.empty())
            continue;
        // A stroke that begins a little way from where the one before it
        // ended starts right there instead, so that its first dot can sit
        // by that last dot with its touch area nested inside.
        if (s.dots > 1 && !out.empty() && !s.closed && curve.size() > 1) {
            vec2 from_end{curve.front().x - out.back().x, curve.front().y - out.back().y};
            vec2 ahead{curve[1].x - curve.front().x, curve[1].y - curve.front().y};
            float gap_before = dist(out.back(), curve.front());
            // Only where it goes on the same way, within 60 degrees.
            float lengths = std::hypot(from_end.x, from_end.y) * std::hypot(ahead.x, ahead.y);
            bool goes_on = lengths > 0 && from_end.x * ahead.x + from_end.y * ahead.y > 0.5f * lengths;
            if (gap_before > 0.01f && gap_before < 2 * touch_radius + nest_margin && goes_on)
                curve.insert(curve.begin(), out.back());
        }
        float length = polyline_length(curve);
        if (s.dots == 1 || length <= 0) {
            for (int k = 0; k < s.dots; ++k)
                out.push_back(curve.front());
            continue;
        }
        std::vector<float> corners = s.corner_dots ? corner_lengths(s, curve, box) : std::vector<float>{};
        const float gap = length / static_cast<float>(s.dots - 1);
        float from = 0;
        float to = length;
        // A tip: move the end dots inward, at most half a gap each.
        if (!s.closed) {
            while (from < gap / 2 && !inside_enough(ink, point_along(curve, from)))
                from += step;
            while (to > length - gap / 2 && !inside_enough(ink, point_along(curve, to)))
                to -= step;
        }
        // Under an earlier dot, lit by the time this one is previewed.
        while (from < to - gap / 2 && nearest(point_along(curve, from), out) < start_clear)
            from += step;
        // The last dot likewise, also where the stroke comes back over itself.
        auto dots = spread(curve, from, to, s.dots, corners);
        while (to > from + gap / 2) {
            std::vector<vec2> before = out;
            before.insert(before.end(), dots.begin(), dots.end() - 1);
            if (nearest(dots.back(), before) >= start_clear)
                break;
            to -= step;
            dots = spread(curve, from, to, s.dots, corners);
        }
        // Keep every dot well inside the ink, near the centre line of its
        // stroke (a curve drawn off the centre of a tight loop).
        std::vector<vec2> placed = dots;
        for (std::size_t i = 0; i < dots.size(); ++i) {
            vec2 a = placed[i > 0 ? i - 1 : i];
            vec2 b = placed[i + 1 < placed.size() ? i + 1 : i];
            float len = dist(a, b);
            // Not a stroke's ends: there the ink runs on into the stroke it meets.
            if (len > 0 && i > 0 && i + 1 < dots.size())
                dots[i] = towards_centre(ink, dots[i], {-(b.y - a.y) / len, (b.x - a.x) / len}, 0.15f);
            dots[i] = into_ink(ink, dots[i], 0.15f);
        }
        out.insert(out.end(), dots.begin(), dots.end());
    }
    return out;
}

bool corner_pair(int last, const std::vector<vec2>& dots, const std::vector<int>& strokes, const std::vector<float>& radii)
{
    auto stroke = stroke_of_dots(strokes, static_cast<int>(dots.size()));
    auto a = static_cast<std::size_t>(last - 1);
    if (last < 1 || a + 1 >= dots.size() || stroke[a] == stroke[a + 1])
        return false;
    return dist(dots[a], dots[a + 1]) < radii[a] + radii[a + 1];
}

float ink_reach_at(const ink_depth& ink, vec2 dot) { return ink.stroke_width(dot, width_around) / 2; }

std::vector<float> touch_radii(const std::vector<vec2>& dots, const std::vector<int>& strokes,
    const std::vector<float>& ink_reach)
{
    const std::size_t n = dots.size();
    auto stroke = stroke_of_dots(strokes, static_cast<int>(n));
    std::vector<float> r(n, touch_radius);
    std::vector<float> room(n);
    for (std::size_t k = 0; k < n; ++k) {
        vec2 p = dots[k];
        room[k] = std::min({glyph_area_half_width - std::fabs(p.x), p.y - glyph_area_bottom, glyph_area_top - p.y});
        if (k < ink_reach.size())
            r[k] = std::max(r[k], ink_reach[k] + 0.05f);
        r[k] = std::min(r[k], room[k]);
    }
    // Along a stroke no area reaches its neighbour's centre, so a path along
    // the stroke enters each dot's area after the one before it.
    for (std::size_t k = 0; k + 1 < n; ++k)
        if (stroke[k] == stroke[k + 1]) {
            float d = dist(dots[k], dots[k + 1]);
            r[k] = std::min(r[k], 0.9f * d);
            r[k + 1] = std::min(r[k + 1], 0.9f * d);
        }
    // Where a stroke's last dot L and the next stroke's first dot S have
    // overlapping areas, either both shrink until they no longer meet, when
    // that leaves them nearly full size, or S's lies inside L's: L's grows,
    // within the glyph area and short of being entered before the dot
    // before it on its stroke. Either way no approach is inside S when L lights.
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (stroke[k] == stroke[k + 1])
            continue;
        float d = dist(dots[k], dots[k + 1]);
        if (d >= r[k] + r[k + 1])
            continue;
        float apart = std::max(0.0f, (d - nest_margin) / 2);
        float cap = std::min(largest_nest, room[k]);
        if (k > 0 && stroke[k - 1] == stroke[k])
            cap = std::min(cap, r[k - 1] + dist(dots[k - 1], dots[k]) - 0.05f);
        float outer = std::max(r[k], std::min(cap, r[k + 1] + d + nest_margin));
        float inner = std::min(r[k + 1], outer - d - nest_margin);
        if (apart >= 0.9f * touch_radius || inner < apart) {
            r[k] = std::min(r[k], apart);
            r[k + 1] = std::min(r[k + 1], apart);
        } else {
            r[k] = outer;
            r[k + 1] = inner;
        }
    }
    for (auto& v : r)
        v = std::round(v * 1000) / 1000;
    return r;
}

float dot_size_for(const std::vector<vec2>& dots, const std::vector<int>& strokes, const std::vector<int>& cut_ends)
{
    // The three dots previewed together must not cover each other, except
    // where a stroke's first dot sits by the last one. Dots on either side
    // of a cut end are never previewed together.
    auto stroke = stroke_of_dots(strokes, static_cast<int>(dots.size()));
    auto cut_between = [&](std::size_t k, std::size_t j) {
        for (int e : cut_ends)
            if (static_cast<int>(k) + 1 <= e && e < static_cast<int>(j) + 1)
                return true;
        return false;
    };
    float size = 0.5f;
    for (std::size_t k = 0; k < dots.size(); ++k)
        for (std::size_t j = k + 1; j < dots.size() && j <= k + 2; ++j) {
            float gap = dist(dots[k], dots[j]);
            bool corner = j == k + 1 && stroke[k] != stroke[j];
            if (!corner && gap > 0.05f && (j == k + 1 || !cut_between(k, j)))
                size = std::min(size, 0.92f * gap);
        }
    return std::round(size * 100) / 100;
}

}
