#include "writing/shape_check.h"

#include "writing/fit.h"
#include "writing/nearest_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bram::writing {

namespace {

// The chalk is resampled at this share of its larger side, so a slow stroke
// (one point a frame) weighs no more than a quick one.
constexpr float chalk_steps = 60;
// Fitting rounds after the first guess; the pairs used shrink from the
// first distance to the last, in tolerances. Every letter of the set gets
// a short fit first, and only the closest few the whole one.
constexpr int fit_rounds = 6;
constexpr int screening_rounds = 2;
constexpr std::size_t shortlist = 10;
// The letter shown is also fitted from guesses of the chalk as a part of it:
// this much smaller, its centroid these shares of the letter's sides off.
constexpr float part_scales[] = {1.0f, 0.8f, 0.62f};
constexpr float part_offsets[] = {-0.25f, 0.0f, 0.25f};
constexpr float first_pairing = 3.0f;
constexpr float last_pairing = 1.5f;
// Distances count up to this many tolerances in the mismatch score, and
// weigh this much beside the shares not matched.
constexpr float score_cap = 2.0f;
constexpr double distance_weight = 0.1;
// The nearest-point grids: cells along the longer side, and the room round
// the points they cover, as a share of that side.
constexpr int grid_cells = 64;
constexpr float grid_margin = 0.3f;

float dist2(vec2 a, vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// Maps chalk into the letter's unit box: scale * turn(angle) * c + shift.
struct chalk_to_box {
    float scale = 1;
    float angle = 0;
    vec2 shift;
};

// The similarity that best takes the sources onto the targets (least
// squares), its turn held within `largest`; `keep` when they cannot say.
chalk_to_box solve(const std::vector<vec2>& from, const std::vector<vec2>& to, float largest, chalk_to_box keep)
{
    const std::size_t n = from.size();
    if (n < 3)
        return keep;
    double fx0 = 0, fy0 = 0, tx0 = 0, ty0 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        fx0 += from[i].x;
        fy0 += from[i].y;
        tx0 += to[i].x;
        ty0 += to[i].y;
    }
    fx0 /= static_cast<double>(n);
    fy0 /= static_cast<double>(n);
    tx0 /= static_cast<double>(n);
    ty0 /= static_cast<double>(n);
    double a = 0, b = 0, ff = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double fx = from[i].x - fx0, fy = from[i].y - fy0;
        const double tx = to[i].x - tx0, ty = to[i].y - ty0;
        a += fx * tx + fy * ty;
        b += fx * ty - fy * tx;
        ff += fx * fx + fy * fy;
    }
    if (ff <= 0)
        return keep;
    chalk_to_box s;
    s.angle = std::clamp(static_cast<float>(std::atan2(b, a)), -largest, largest);
    const double co = std::cos(s.angle), si = std::sin(s.angle);
    s.scale = static_cast<float>((a * co + b * si) / ff);
    if (!(s.scale > 0))
        return keep;
    s.shift = {static_cast<float>(tx0 - s.scale * (co * fx0 - si * fy0)),
               static_cast<float>(ty0 - s.scale * (si * fx0 + co * fy0))};
    return s;
}

}

// A set of points with what the fit asks of it again and again.
struct shape_checker::prepared {
    std::vector<vec2> points;
    vec2 centroid;
    float rms = 0; // spread round the centroid
    vec2 lo, hi;
    nearest_grid grid;

    explicit prepared(std::vector<vec2> p) : points(std::move(p))
    {
        if (points.empty())
            return;
        const box b = bounds(points);
        lo = b.low;
        hi = b.high;
        centroid = writing::centroid(points);
        double r = 0;
        for (vec2 q : points)
            r += dist2(q, centroid);
        rms = static_cast<float>(std::sqrt(r / static_cast<double>(points.size())));
        const float room = grid_margin * std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
        grid = nearest_grid(points, {lo.x - room, lo.y - room}, {hi.x + room, hi.y + room}, grid_cells);
    }
    // The letter's size: the mean of its width and height.
    float size() const { return std::max(1e-3f, ((hi.x - lo.x) + (hi.y - lo.y)) / 2); }
    std::size_t nearest(vec2 q) const { return static_cast<std::size_t>(std::max(0, grid.nearest(q))); }
};

namespace {

using prepared_points = std::vector<vec2>;

prepared_points resampled_chalk(const chalk& writing)
{
    const float side = bounds(writing).larger_side();
    prepared_points out;
    for (const auto& s : writing) {
        if (s.empty())
            continue;
        const float along = length(s);
        const int count = side > 0 ? 1 + static_cast<int>(std::lround(along / side * chalk_steps)) : 1;
        for (vec2 p : resample(s, count))
            out.push_back(p);
    }
    return out;
}

}

shape_checker::shape_checker(const letter_forms& forms, check_settings settings) : m_forms(forms), m_settings(settings)
{
    m_prepared.reserve(forms.all().size());
    for (const auto& f : forms.all())
        m_prepared.emplace_back(f.points);
}

shape_checker::~shape_checker() = default;

const shape_checker::prepared& shape_checker::of(const letter_form& letter) const
{
    // The letter is one of the forms; another of the same name stands for it.
    const auto& all = m_forms.all();
    if (&letter >= all.data() && &letter < all.data() + all.size())
        return m_prepared[static_cast<std::size_t>(&letter - all.data())];
    static const prepared none{{}};
    const letter_form* same = m_forms.find(letter.name);
    return same ? m_prepared[static_cast<std::size_t>(same - all.data())] : none;
}

namespace {

letter_fit fit_prepared(const auto& c, const letter_form& letter, const auto& l, const check_settings& settings,
                        int rounds = fit_rounds, float start_scale = 1, vec2 start_offset = {})
{
    letter_fit out;
    out.letter = &letter;
    if (c.points.empty() || l.points.empty()) {
        out.mismatch = 2;
        return out;
    }
    const float tol = settings.tolerance * l.size();
    const float largest = settings.largest_turn_deg * 3.14159265f / 180;

    // The first guess: centroids on each other, the spread of the points
    // alike; or, for a writing that may be a part of the letter, the chalk
    // smaller than that and its centroid off the letter's.
    chalk_to_box s;
    s.scale = (c.rms > 0 ? l.rms / c.rms : 1) * start_scale;
    const vec2 at{l.centroid.x + start_offset.x * (l.hi.x - l.lo.x), l.centroid.y + start_offset.y * (l.hi.y - l.lo.y)};
    s.shift = {at.x - c.centroid.x * s.scale, at.y - c.centroid.y * s.scale};

    const std::size_t nc = c.points.size(), nl = l.points.size();
    std::vector<vec2> from, to;
    from.reserve(nc + nl);
    to.reserve(nc + nl);
    std::vector<float> chalk_d(nc), letter_d(nl);
    for (int round = 0; round <= rounds; ++round) {
        const bool last = round == rounds;
        const float co = std::cos(s.angle) * s.scale, si = std::sin(s.angle) * s.scale;
        auto into_letter = [&](vec2 p) { return vec2{co * p.x - si * p.y + s.shift.x, si * p.x + co * p.y + s.shift.y}; };
        // From the letter's box back onto the chalk.
        const float ico = std::cos(-s.angle) / s.scale, isi = std::sin(-s.angle) / s.scale;
        auto onto_chalk = [&](vec2 u) {
            const vec2 d{u.x - s.shift.x, u.y - s.shift.y};
            return vec2{ico * d.x - isi * d.y, isi * d.x + ico * d.y};
        };
        // Pairs both ways, each point with its nearest on the other side,
        // those farther apart than the round's reach left out.
        const float t = static_cast<float>(std::min(round, fit_rounds)) / static_cast<float>(fit_rounds);
        const float reach = tol * (first_pairing + (last_pairing - first_pairing) * t);
        const float reach2 = reach * reach;
        from.clear();
        to.clear();
        for (std::size_t i = 0; i < nc; ++i) {
            const vec2 u = into_letter(c.points[i]);
            const std::size_t j = l.nearest(u);
            const float d2 = dist2(u, l.points[j]);
            if (last)
                chalk_d[i] = std::sqrt(d2);
            else if (d2 <= reach2) {
                from.push_back(c.points[i]);
                to.push_back(l.points[j]);
            }
        }
        for (std::size_t j = 0; j < nl; ++j) {
            const std::size_t i = c.nearest(onto_chalk(l.points[j]));
            const float d2 = dist2(into_letter(c.points[i]), l.points[j]);
            if (last)
                letter_d[j] = std::sqrt(d2);
            else if (d2 <= reach2) {
                from.push_back(c.points[i]);
                to.push_back(l.points[j]);
            }
        }
        if (last)
            break;
        s = solve(from, to, largest, s);
    }

    int covered = 0;
    double score = 0;
    const float cap = score_cap * tol;
    for (std::size_t j = 0; j < nl; ++j) {
        if (letter_d[j] <= tol)
            ++covered;
        else
            out.missing.push_back(static_cast<int>(j));
        score += std::min(letter_d[j], cap) / cap;
    }
    int near = 0;
    double chalk_score = 0;
    for (std::size_t i = 0; i < nc; ++i) {
        if (chalk_d[i] <= tol)
            ++near;
        chalk_score += std::min(chalk_d[i], cap) / cap;
    }
    out.coverage = static_cast<float>(covered) / static_cast<float>(nl);
    out.precision = static_cast<float>(near) / static_cast<float>(nc);
    out.extra = static_cast<int>(nc) - near;
    // The shares not matched, and a little of how far off the rest lies,
    // which tells apart two letters that both match every share.
    const double mean_off = (score / static_cast<double>(nl) + chalk_score / static_cast<double>(nc)) / 2;
    out.mismatch = static_cast<float>((1 - out.coverage) + (1 - out.precision) + distance_weight * mean_off);
    // The letter over the chalk: the inverse of the chalk's way into the unit box.
    out.placed.scale = 1 / s.scale;
    out.placed.angle = -s.angle;
    out.placed.from = s.shift;
    out.placed.at = {0, 0};
    return out;
}


// The letter the screen shows gets more first guesses when the first does
// not pass: a writing of only a part of it (a consonant without its sign)
// is then placed where that part lies, so the parts left out are the ones
// found missing.
letter_fit fit_target(const auto& c, const letter_form& letter, const auto& l, const check_settings& settings)
{
    letter_fit best = fit_prepared(c, letter, l, settings);
    if (best.passes(settings))
        return best;
    for (float scale : part_scales)
        for (float dx : part_offsets)
            for (float dy : part_offsets) {
                if (scale == 1 && dx == 0 && dy == 0)
                    continue;
                letter_fit f = fit_prepared(c, letter, l, settings, fit_rounds, scale, {dx, dy});
                if (f.mismatch < best.mismatch)
                    best = std::move(f);
            }
    return best;
}

}

vec2 placement::apply(vec2 p) const
{
    const float co = std::cos(angle) * scale, si = std::sin(angle) * scale;
    const vec2 d{p.x - from.x, p.y - from.y};
    return {at.x + co * d.x - si * d.y, at.y + si * d.x + co * d.y};
}

letter_fit shape_checker::fit(const chalk& writing, const letter_form& letter) const
{
    const prepared c(resampled_chalk(writing));
    return fit_target(c, letter, of(letter), m_settings);
}

check_result shape_checker::check(const chalk& writing, const letter_form& target) const
{
    check_result out;
    const prepared c(resampled_chalk(writing));
    if (c.points.empty() || target.points.empty())
        return out;
    out.fit = fit_target(c, target, of(target), m_settings);
    const auto& all = m_forms.all();
    std::vector<std::pair<float, std::size_t>> screened;
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (&all[k] == &target || all[k].set != target.set || all[k].points.empty())
            continue;
        screened.emplace_back(fit_prepared(c, all[k], m_prepared[k], m_settings, screening_rounds).mismatch, k);
    }
    const std::size_t keep = std::min(shortlist, screened.size());
    std::partial_sort(screened.begin(), screened.begin() + static_cast<long>(keep), screened.end());
    std::size_t best = all.size();
    letter_fit best_fit;
    for (std::size_t n = 0; n < keep; ++n) {
        const std::size_t k = screened[n].second;
        letter_fit f = fit_prepared(c, all[k], m_prepared[k], m_settings);
        if (best == all.size() || f.mismatch < best_fit.mismatch) {
            best_fit = std::move(f);
            best = k;
        }
    }
    const bool target_passes = out.fit.passes(m_settings);
    // Another letter is named only when it fits as a letter should and
    // better than the one shown: clearly better when the shown one passes.
    if (best < all.size() && best_fit.passes(m_settings) &&
        best_fit.mismatch < out.fit.mismatch - (target_passes ? m_settings.clearly_better : 0)) {
        out.looks_like = best_fit.letter;
        out.looks_like_placed = best_fit.placed;
    }
    out.outcome = target_passes && !out.looks_like ? verdict::accepted : verdict::rejected;
    return out;
}

}
