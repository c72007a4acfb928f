/*
 * Measures polylines and fits one figure onto another. Resampling walks a line by arc length, and
 * the ink's centre and spread weight each segment by its length, so these depend little on how
 * densely a finger was sampled. fit_figure builds on them: the sizes give the scale, then the
 * centres give the shift. The two line distances fill a table row by row, keeping only the rows
 * still needed. No function keeps state between calls.
 */
#include "writing/fit.h"

#include <algorithm>
#include <cmath>

namespace bram::writing {

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

float distance_to_segment(vec2 p, vec2 a, vec2 b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    // t is 0 at a and 1 at b. For a = (0, 0), b = (4, 0) and p = (6, 0) it is 1.5, clamped to 1,
    // so the distance is 2 from b and not 0 from the endless line. A segment of no length is
    // measured from a.
    float t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

// The ratio of two sides, or 0 when either has no extent worth measuring.
float side_ratio(float side, float other_side, float model_side, float model_other, float flat_share)
{
    // With a flat share of 0.2, a stroke 1 wide and 10 high gives no ratio for its width, as 1 is
    // below 2. A side of 0 also stops here, before the division.
    if (side <= flat_share * other_side || model_side <= flat_share * model_other || side <= 0)
        return 0;
    return model_side / side;
}

}

float distance(vec2 a, vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

float length(std::span<const vec2> line)
{
    float total = 0;
    for (std::size_t k = 1; k < line.size(); ++k)
        total += distance(line[k - 1], line[k]);
    return total;
}

vec2 point_along(std::span<const vec2> line, float along)
{
    if (line.empty())
        return {};
    for (std::size_t k = 1; k < line.size(); ++k) {
        const float d = distance(line[k - 1], line[k]);
        // `along` is what remains to be walked from line[k - 1]. On (0, 0), (3, 0), (3, 4) an
        // `along` of 5 leaves 2 for the second segment, t is 0.5 and the point (3, 2). Repeated
        // points are passed over, as their length of 0 cannot be divided by.
        if (along <= d && d > 0) {
            const float t = std::max(0.0f, along) / d;
            return {line[k - 1].x + t * (line[k].x - line[k - 1].x), line[k - 1].y + t * (line[k].y - line[k - 1].y)};
        }
        along -= d;
    }
    return line.back();
}

polyline resample(std::span<const vec2> line, int count)
{
    polyline out;
    if (line.empty() || count < 1)
        return out;
    out.reserve(static_cast<std::size_t>(count));
    const float total = length(line);
    // Must come before the step is computed: a count of 1 would divide by zero there.
    if (count == 1 || total <= 0) {
        out.assign(static_cast<std::size_t>(count), line.front());
        return out;
    }
    // One walk along the line: the next sample lies `step` further on.
    const float step = total / static_cast<float>(count - 1);
    out.push_back(line.front());
    float walked = 0; // along the line up to line[k - 1]
    std::size_t k = 1;
    for (int i = 1; i + 1 < count; ++i) {
        const float target = step * static_cast<float>(i);
        // The targets only grow, so k and `walked` carry on from the last sample. k stays put
        // after a hit, because several samples may fall in one segment.
        while (k < line.size()) {
            const float d = distance(line[k - 1], line[k]);
            if (walked + d >= target && d > 0) {
                const float t = (target - walked) / d;
                out.push_back({line[k - 1].x + t * (line[k].x - line[k - 1].x),
                    line[k - 1].y + t * (line[k].y - line[k - 1].y)});
                break;
            }
            walked += d;
            ++k;
        }
        // Rounding can put a late target just past the summed length; the end point then stands
        // in, so the result still has `count` points.
        if (k == line.size())
            out.push_back(line.back());
    }
    out.push_back(line.back());
    return out;
}

void box::add(vec2 p)
{
    // The empty box has its corners at opposite infinities, so the first point becomes both.
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
}

box bounds(std::span<const vec2> points)
{
    box b;
    for (vec2 p : points)
        b.add(p);
    return b;
}

box bounds(const figure& f)
{
    box b;
    for (const auto& line : f)
        for (vec2 p : line)
            b.add(p);
    return b;
}

vec2 centroid(std::span<const vec2> points)
{
    if (points.empty())
        return {};
    double x = 0, y = 0;
    for (vec2 p : points) {
        x += p.x;
        y += p.y;
    }
    const double n = static_cast<double>(points.size());
    return {static_cast<float>(x / n), static_cast<float>(y / n)};
}

vec2 ink_centroid(const figure& f)
{
    double x = 0, y = 0, weight = 0;
    for (const auto& line : f)
        for (std::size_t k = 1; k < line.size(); ++k) {
            const double d = distance(line[k - 1], line[k]);
            x += d * (line[k - 1].x + line[k].x) / 2;
            y += d * (line[k - 1].y + line[k].y) / 2;
            weight += d;
        }
    if (weight > 0)
        return {static_cast<float>(x / weight), static_cast<float>(y / weight)};
    polyline all;
    for (const auto& line : f)
        all.insert(all.end(), line.begin(), line.end());
    return centroid(all);
}

polyline similarity::apply(std::span<const vec2> line) const
{
    polyline out;
    out.reserve(line.size());
    for (vec2 p : line)
        out.push_back(apply(p));
    return out;
}

figure similarity::apply(const figure& f) const
{
    figure out;
    out.reserve(f.size());
    for (const auto& line : f)
        out.push_back(apply(line));
    return out;
}

similarity similarity::inverse() const
{
    // Solves q = p * scale + offset for p. Scale 2 with offset 4 takes 3 to 10; the inverse, scale
    // 0.5 with offset -2, takes 10 back to 3.
    return {1 / scale, {-offset.x / scale, -offset.y / scale}};
}

float ink_spread(const figure& f)
{
    const vec2 c = ink_centroid(f);
    double sum = 0, weight = 0;
    for (const auto& line : f)
        for (std::size_t k = 1; k < line.size(); ++k) {
            // The mean squared distance along the segment from a to b, taken exactly.
            const double ax = line[k - 1].x - c.x, ay = line[k - 1].y - c.y;
            const double dx = line[k].x - line[k - 1].x, dy = line[k].y - line[k - 1].y;
            const double d = std::hypot(dx, dy);
            // The integral of |a + t * d|² for t from 0 to 1. A line from (-3, 0) to (3, 0) gives
            // 9 - 18 + 12 = 3, and the same total however many points divide it.
            sum += d * (ax * ax + ay * ay + ax * dx + ay * dy + (dx * dx + dy * dy) / 3);
            weight += d;
        }
    // Dots alone have no length to weigh, so each point counts once. A single point gives 0, which
    // makes fit_figure keep the scale of 1.
    if (weight <= 0) {
        for (const auto& line : f)
            for (vec2 p : line) {
                sum += (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
                weight += 1;
            }
    }
    return weight > 0 ? static_cast<float>(std::sqrt(sum / weight)) : 0.0f;
}

figure_fit fit_figure(const figure& f, const figure& model, const fit_limits& limits)
{
    figure_fit out;
    const box b = bounds(f);
    const box m = bounds(model);
    if (b.empty() || m.empty())
        return out;
    float scale = 1;
    if (limits.measure == size_measure::spread) {
        const float from = ink_spread(f);
        const float to = ink_spread(model);
        if (from > 0 && to > 0)
            scale = to / from;
        else
            out.scale_measured = false;
    } else {
        // Each side gives a scale only where both figures have extent along
        // it: a straight stroke says nothing about its width.
        const float sx = side_ratio(b.width(), b.height(), m.width(), m.height(), limits.flat_share);
        const float sy = side_ratio(b.height(), b.width(), m.height(), m.width(), limits.flat_share);
        // The mean is geometric, so ratios of 2 and 0.5 cancel to 1. With one usable side the
        // other ratio is 0, and the larger is the usable one.
        if (sx > 0 && sy > 0)
            scale = std::sqrt(sx * sy);
        else if (sx > 0 || sy > 0)
            scale = std::max(sx, sy);
        else
            out.scale_measured = false;
    }
    out.size = 1 / scale;
    // A thousandth either way is rounding, not a child's writing.
    constexpr float rounding = 1e-3f;
    out.size_in_range = out.size >= limits.least_size * (1 - rounding) && out.size <= limits.most_size * (1 + rounding);
    // Only the transform uses the clamped size; out.size stays as measured. At a most_size of 1.5,
    // a writing twice the model's size is divided by 1.5 and still lies a third too large.
    // least_size must be above 0 and no more than most_size.
    const float size = std::clamp(out.size, limits.least_size, limits.most_size);
    const vec2 from = ink_centroid(f);
    const vec2 to = ink_centroid(model);
    out.transform.scale = 1 / size;
    // Scaling moves the centre to from / size; the offset makes up the rest of the way to the
    // model's centre.
    out.transform.offset = {to.x - from.x / size, to.y - from.y / size};
    return out;
}

float distance_to_polyline(vec2 p, std::span<const vec2> line)
{
    if (line.empty())
        return infinity;
    // A lone point has no segment, and the loop below would leave infinity.
    if (line.size() == 1)
        return distance(p, line[0]);
    float best = infinity;
    for (std::size_t k = 1; k < line.size(); ++k)
        best = std::min(best, distance_to_segment(p, line[k - 1], line[k]));
    return best;
}

float distance_to_points(vec2 p, std::span<const vec2> points)
{
    float best = infinity;
    for (vec2 q : points)
        best = std::min(best, distance(p, q));
    return best;
}

float frechet_distance(std::span<const vec2> a, std::span<const vec2> b)
{
    if (a.empty() || b.empty())
        return infinity;
    // One row of the coupling table at a time.
    std::vector<float> row(b.size());
    // row[j] becomes the smallest possible largest gap over pairings that reach a[i] and b[j]
    // without stepping back on either line. Cells in the first row or column have one way in; the
    // others take the best of three.
    for (std::size_t i = 0; i < a.size(); ++i) {
        float diagonal = 0; // the previous row's value at j - 1
        for (std::size_t j = 0; j < b.size(); ++j) {
            const float d = distance(a[i], b[j]);
            const float up = row[j];
            float reach;
            if (i == 0 && j == 0)
                reach = d;
            else if (i == 0)
                reach = std::max(row[j - 1], d);
            else if (j == 0)
                reach = std::max(up, d);
            else
                reach = std::max(std::min({up, row[j - 1], diagonal}), d);
            // Saved before row[j] is overwritten, as the next column still needs the older value.
            diagonal = up;
            row[j] = reach;
        }
    }
    return row.back();
}

float dtw_distance(std::span<const vec2> a, std::span<const vec2> b)
{
    if (a.empty() || b.empty())
        return infinity;
    // Cost and length of the best path to each cell, one row at a time; the
    // mean is taken over the path so that long lines are not penalised.
    std::vector<float> cost(b.size()), prev_cost(b.size());
    std::vector<int> steps(b.size()), prev_steps(b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            const float d = distance(a[i], b[j]);
            float best = 0;
            int n = 0;
            auto take = [&](float c, int s) {
                // n == 0 means no way in has been seen yet. It stays so at the first cell, which
                // then costs its own distance in one step.
                if (n == 0 || c < best) {
                    best = c;
                    n = s;
                }
            };
            if (i > 0)
                take(prev_cost[j], prev_steps[j]);
            if (j > 0)
                take(cost[j - 1], steps[j - 1]);
            if (i > 0 && j > 0)
                take(prev_cost[j - 1], prev_steps[j - 1]);
            cost[j] = best + d;
            steps[j] = n + 1;
        }
        // The finished row is now in prev_cost, which is why the result is read from there after
        // the loop.
        std::swap(cost, prev_cost);
        std::swap(steps, prev_steps);
    }
    // The path is chosen by its least total, and only then averaged: a total of 6 over 4 steps
    // gives 1.5.
    return prev_cost.back() / static_cast<float>(prev_steps.back());
}

float resampled_frechet(std::span<const vec2> a, std::span<const vec2> b, int count)
{
    // A count below 1 leaves both lines empty, and so gives infinity.
    return frechet_distance(resample(a, count), resample(b, count));
}

float resampled_dtw(std::span<const vec2> a, std::span<const vec2> b, int count)
{
    return dtw_distance(resample(a, count), resample(b, count));
}

}
