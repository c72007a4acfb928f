/*
 * Turns a glyph's dots into strokes of points and measures against them: how far a point lies from
 * the path in local half-widths, how long the strokes are, and which point a given distance along
 * them reaches. shape() looks up the live entities; the other functions work on the plain points
 * it returns and need no world.
 */
#include "tracing/glyph_path.h"

#include "engine/entity.h"
#include "engine/world.h"
#include "tracing/letters_all.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bram {

namespace {

float distance(vec2 a, vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}

double distance_in_half_widths(const path_strokes& path, vec2 p)
{
    double best = std::numeric_limits<double>::infinity();
    double best_half = 1;
    // Keeps the half-width that belongs to the nearest point so far; nearness is judged by plain
    // distance, not by the ratio returned at the end.
    auto consider = [&](double d, double half) {
        if (d < best) {
            best = d;
            best_half = half;
        }
    };
    for (const auto& stroke : path) {
        // A single dot makes no segment, so the loop below would pass it by.
        if (stroke.size() == 1)
            consider(distance(stroke[0].at, p), stroke[0].half_width);
        for (std::size_t k = 0; k + 1 < stroke.size(); ++k) {
            const path_point& a = stroke[k];
            const path_point& b = stroke[k + 1];
            const double dx = b.at.x - a.at.x;
            const double dy = b.at.y - a.at.y;
            const double length2 = dx * dx + dy * dy;
            // Projects p onto the segment; two dots in one place have no direction, so t stays 0.
            // From (0,0) with half-width 0.2 to (4,0) with 0.4, p at (1,0.3) gives t 0.25,
            // half-width 0.25 and a result of 1.2.
            double t = length2 > 0 ? ((p.x - a.at.x) * dx + (p.y - a.at.y) * dy) / length2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double x = a.at.x + t * dx;
            const double y = a.at.y + t * dy;
            consider(std::hypot(p.x - x, p.y - y), a.half_width + t * (b.half_width - a.half_width));
        }
    }
    if (!std::isfinite(best))
        return -1;
    return best / std::max(best_half, static_cast<double>(least_half_width));
}

float stroke_length(const std::vector<path_point>& stroke)
{
    float total = 0;
    for (std::size_t k = 0; k + 1 < stroke.size(); ++k)
        total += distance(stroke[k].at, stroke[k + 1].at);
    return total;
}

float path_length(const path_strokes& path)
{
    float total = 0;
    for (const auto& s : path)
        total += stroke_length(s);
    return total;
}

path_position position_along(const path_strokes& path, float along)
{
    path_position out;
    for (std::size_t s = 0; s < path.size(); ++s) {
        const auto& stroke = path[s];
        if (stroke.empty())
            continue;
        const int index = static_cast<int>(s);
        const float length = stroke_length(stroke);
        // Gaps between strokes cost no distance: with strokes 3 and 2 long, 4 lies 1 into the
        // second. Exactly 3 still counts as the end of the first.
        if (along > length) {
            along -= length;
            out = {index, stroke.back().at};
            continue;
        }
        for (std::size_t k = 0; k + 1 < stroke.size(); ++k) {
            const vec2 a = stroke[k].at;
            const vec2 b = stroke[k + 1].at;
            const float d = distance(a, b);
            // Coincident dots are stepped over, as d would divide by zero; a negative distance is
            // held at the first point.
            if (along <= d && d > 0) {
                const float t = std::max(0.0f, along) / d;
                return {index, {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}};
            }
            along -= d;
        }
        // Reached by a one-dot stroke, or when rounding leaves a trace of distance over.
        return {index, stroke.back().at};
    }
    return out;
}

path_strokes glyph_path::shape() const
{
    path_strokes out;
    const entity* holder = w().entities().resolve(trail);
    const auto* dots = holder ? holder->get<letters_all>() : nullptr;
    if (!dots)
        return out;
    std::size_t next = 0;
    for (int count : strokes) {
        std::vector<path_point> stroke;
        // `next` runs on across strokes and past dots that no longer resolve, so half_widths[next]
        // keeps belonging to its dot.
        for (int k = 0; k < count && next < dots->all.size(); ++k, ++next) {
            const entity* dot = w().entities().resolve(dots->all[next]);
            if (!dot)
                continue;
            const vec3 p = dot->world_position();
            const float half = next < half_widths.size() ? half_widths[next] : least_half_width;
            stroke.push_back({{p.x, p.y}, std::max(half, least_half_width)});
        }
        // Dropping an empty stroke moves later ones down an index; callers may rely on each stroke
        // having a point.
        if (!stroke.empty())
            out.push_back(std::move(stroke));
    }
    return out;
}

}
