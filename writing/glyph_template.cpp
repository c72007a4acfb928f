/*
 * Reduces templates and written strokes to plain lines, and the printed widths to one half-width
 * per stroke or glyph. Both half-widths share a floor, so they stay positive even without points
 * or strokes.
 */
#include "writing/glyph_template.h"

#include <algorithm>
#include <cmath>

namespace bram::writing {

namespace {

// As the dot path measures: a missing or zero width never divides by nothing.
constexpr float narrowest_half_width = 0.05f;

}

polyline template_stroke::line() const
{
    polyline out;
    out.reserve(points.size());
    for (const auto& p : points)
        out.push_back(p.at);
    return out;
}

float template_stroke::half_width() const
{
    if (points.empty())
        return narrowest_half_width;
    float total = 0;
    for (const auto& p : points)
        total += p.half_width;
    // Point half-widths of 0.02 and 0.04 have a mean of 0.03, which is raised to 0.05.
    return std::max(total / static_cast<float>(points.size()), narrowest_half_width);
}

figure glyph_template::lines() const
{
    figure out;
    out.reserve(strokes.size());
    for (const auto& s : strokes)
        out.push_back(s.line());
    return out;
}

float glyph_template::half_width() const
{
    float widest = narrowest_half_width;
    for (const auto& s : strokes)
        widest = std::max(widest, s.half_width());
    return widest;
}

polyline child_stroke::line() const
{
    polyline out;
    out.reserve(points.size());
    // A point that is no number (a broken touch report) is left out.
    for (const auto& p : points)
        if (std::isfinite(p.at.x) && std::isfinite(p.at.y))
            out.push_back(p.at);
    // Can be shorter than `points`, or empty, so check before taking its first or last point.
    return out;
}

float child_stroke::duration() const
{
    return points.size() < 2 ? 0 : points.back().time - points.front().time;
}

figure lines_of(const std::vector<child_stroke>& strokes)
{
    figure out;
    out.reserve(strokes.size());
    // A stroke without usable points still adds an empty line, so the indices of both lists agree.
    for (const auto& s : strokes)
        out.push_back(s.line());
    return out;
}

}
