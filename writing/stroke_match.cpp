#include "writing/stroke_match.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace bram::writing {

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();
// The masks of used template strokes are 64 bits wide; the shipped glyphs
// have at most 7 strokes.
constexpr int most_strokes = 64;
// Pieces one template stroke may be written in.
constexpr int most_pieces = 4;
// States kept per written stroke while aligning: far more than any glyph's
// writing reaches, a bound on the work for a writing of many scribbles.
constexpr std::size_t beam = 256;
// What a written stroke matched to nothing and a template stroke written by
// nothing add to an alignment's cost: each is a finding. A pairing adds a
// share of its shape distance (over what is allowed, at most 1), one for a
// fault of its own (backwards, a wrong start) and a share for every piece
// it was written in beyond the first, so that of two readings with as many
// findings the one that reads the strokes as they were written wins.
constexpr float unmatched_cost = 1;
constexpr float shape_cost = 0.25f;
constexpr float fault_cost = 1;
constexpr float piece_cost = 0.3f;

float pairing_cost(const comparison& c, int pieces)
{
    return shape_cost * c.shape + (c.forward <= 1 ? 0 : fault_cost) + piece_cost * static_cast<float>(pieces - 1);
}
// Most points a unit is resampled to: a half-width apart even on the longest
// shipped stroke, and a bound on the quadratic comparisons.
constexpr int most_samples = 128;

int sample_count(float line_length, float half_width, const check_tolerances& tolerances)
{
    const int by_width = static_cast<int>(std::ceil(line_length / std::max(half_width, 0.05f))) + 1;
    return std::clamp(by_width, std::max(tolerances.samples, 2), most_samples);
}

template_unit make_unit(int first, int last, polyline line, float half_width, float glyph_size,
    const check_tolerances& tolerances)
{
    template_unit u;
    u.first = first;
    u.last = last;
    const float line_length = length(line);
    u.dot = line_length <= tolerances.dot.of(half_width, glyph_size);
    u.samples = resample(line, u.dot ? 2 : sample_count(line_length, half_width, tolerances));
    if (u.dot) {
        const vec2 c = centroid(line);
        u.samples.assign(2, c);
    }
    u.reversed.assign(u.samples.rbegin(), u.samples.rend());
    u.line = std::move(line);
    u.shape_allowed = tolerances.shape.of(half_width, glyph_size);
    u.start_allowed = tolerances.start.of(half_width, glyph_size);
    return u;
}

uint64_t unit_bits(const template_unit& u)
{
    uint64_t bits = 0;
    for (int k = u.first; k <= u.last; ++k)
        bits |= uint64_t{1} << k;
    return bits;
}

// A lower bound of the shape distance from the boxes alone: the distance of
// two sets is at least that of their shadows on each axis.
float shape_bound(const box& a, const box& b)
{
    return std::max({std::abs(a.low.x - b.low.x), std::abs(a.high.x - b.high.x), std::abs(a.low.y - b.low.y),
        std::abs(a.high.y - b.high.y)});
}

// The larger one-sided nearest distance, stopping once past `limit`.
float shape_distance(std::span<const vec2> a, std::span<const vec2> b, float limit)
{
    float worst = 0;
    for (vec2 p : a) {
        worst = std::max(worst, distance_to_polyline(p, b));
        if (worst > limit)
            return worst;
    }
    for (vec2 p : b) {
        worst = std::max(worst, distance_to_polyline(p, a));
        if (worst > limit)
            return worst;
    }
    return worst;
}

}

prepared_template prepare(const glyph_template& model, const check_tolerances& tolerances)
{
    prepared_template out;
    const figure lines = model.lines();
    out.size = bounds(lines).larger_side();
    // The widest of the lines, not of the dots: the pulli of a Tamil
    // consonant is printed twice as wide as its strokes.
    out.half_width = 0;
    for (const auto& s : model.strokes)
        if (length(s.line()) > s.half_width())
            out.half_width = std::max(out.half_width, s.half_width());
    if (out.half_width <= 0)
        out.half_width = model.half_width();
    out.join_allowed = tolerances.join.of(out.half_width, out.size);
    out.tiny = tolerances.tap_move.of(out.half_width, out.size);
    const int n = std::min(static_cast<int>(model.strokes.size()), most_strokes);
    out.strokes = n;
    for (int k = 0; k < n; ++k) {
        const auto& s = model.strokes[static_cast<std::size_t>(k)];
        out.units.push_back(make_unit(k, k, s.line(), s.half_width(), out.size, tolerances));
    }
    // A stroke that ends where the next starts may be written with it in one.
    for (int k = 0; k + 1 < n; ++k) {
        const template_unit& a = out.units[static_cast<std::size_t>(k)];
        const template_unit& b = out.units[static_cast<std::size_t>(k + 1)];
        if (a.dot || b.dot || distance(a.line.back(), b.line.front()) > out.join_allowed)
            continue;
        polyline line = a.line;
        line.insert(line.end(), b.line.begin(), b.line.end());
        const float half = std::max(model.strokes[static_cast<std::size_t>(k)].half_width(),
            model.strokes[static_cast<std::size_t>(k + 1)].half_width());
        out.units.push_back(make_unit(k, k + 1, std::move(line), half, out.size, tolerances));
    }
    return out;
}

template_unit prefix_unit(const template_unit& unit, float share, const check_tolerances& tolerances)
{
    const float total = length(unit.line);
    const float upto = std::clamp(share, 0.0f, 1.0f) * total;
    polyline line{unit.line.front()};
    float walked = 0;
    for (std::size_t k = 1; k < unit.line.size(); ++k) {
        const float d = distance(unit.line[k - 1], unit.line[k]);
        if (walked + d >= upto) {
            line.push_back(point_along(unit.line, upto));
            break;
        }
        walked += d;
        line.push_back(unit.line[k]);
    }
    template_unit out = unit;
    out.line = std::move(line);
    out.samples = resample(out.line, std::max(tolerances.samples, static_cast<int>(unit.samples.size() * share) + 2));
    out.reversed.assign(out.samples.rbegin(), out.samples.rend());
    out.dot = false;
    return out;
}

comparison compare(std::span<const vec2> written, const template_unit& unit)
{
    comparison c;
    if (written.empty()) {
        c.shape = c.forward = c.backward = c.start = infinity;
        return c;
    }
    const float allowed = unit.shape_allowed;
    const float bound = shape_bound(bounds(written), bounds(unit.samples));
    if (bound > allowed) {
        c.shape = c.forward = c.backward = bound / allowed;
        c.start = distance(written.front(), unit.samples.front()) / unit.start_allowed;
        return c;
    }
    const polyline w = resample(written, static_cast<int>(unit.samples.size()));
    c.shape = shape_distance(w, unit.samples, allowed) / allowed;
    c.start = distance(w.front(), unit.samples.front()) / unit.start_allowed;
    if (!c.same_shape()) {
        c.forward = c.backward = c.shape;
        return c;
    }
    c.forward = frechet_distance(w, unit.samples) / allowed;
    c.backward = frechet_distance(w, unit.reversed) / allowed;
    return c;
}

bool moved_from_start(std::span<const vec2> written, const template_unit& unit)
{
    if (written.empty() || unit.dot)
        return false;
    const vec2 by{unit.samples.front().x - written.front().x, unit.samples.front().y - written.front().y};
    const polyline moved = similarity{1, by}.apply(written);
    return compare(moved, unit).good();
}

polyline joined(const std::vector<written_stroke>& written, int first, int last)
{
    polyline out;
    for (int k = first; k <= last; ++k) {
        const auto& line = written[static_cast<std::size_t>(k)].line;
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

alignment align(const prepared_template& model, const std::vector<written_stroke>& written)
{
    const int m = static_cast<int>(written.size());
    const int units = static_cast<int>(model.units.size());

    // The groups of consecutive strokes that may be one template stroke
    // written in pieces, each lifted near where the next begins.
    struct group {
        int first = 0;
        int last = 0;
        std::vector<comparison> with; // per unit
    };
    std::vector<group> groups;
    for (int i = 0; i < m; ++i)
        for (int j = i; j < m && j < i + most_pieces; ++j) {
            if (j > i &&
                distance(written[static_cast<std::size_t>(j - 1)].line.back(),
                    written[static_cast<std::size_t>(j)].line.front()) > model.join_allowed)
                break;
            group g{i, j, {}};
            const polyline line = joined(written, i, j);
            g.with.reserve(static_cast<std::size_t>(units));
            for (const auto& u : model.units)
                g.with.push_back(compare(line, u));
            groups.push_back(std::move(g));
        }

    // The best cost of having judged the first i strokes with the template
    // strokes in `mask` used, and how it was reached.
    struct state {
        float cost = 0;
        uint64_t from_mask = 0;
        int from = -1;     // the written stroke it came from
        int group = -1;    // the group taken, or -1: the stroke was matched to nothing
        int unit = -1;
    };
    std::vector<std::unordered_map<uint64_t, state>> at(static_cast<std::size_t>(m + 1));
    at[0][0] = state{};
    auto reach = [&](int i, uint64_t mask, state s) {
        auto [it, added] = at[static_cast<std::size_t>(i)].try_emplace(mask, s);
        if (!added && s.cost < it->second.cost)
            it->second = s;
    };
    std::size_t next_group = 0;
    for (int i = 0; i < m; ++i) {
        auto& here = at[static_cast<std::size_t>(i)];
        if (here.size() > beam) {
            std::vector<std::pair<uint64_t, state>> kept(here.begin(), here.end());
            std::nth_element(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(beam), kept.end(),
                [](const auto& a, const auto& b) { return a.second.cost < b.second.cost; });
            kept.resize(beam);
            here = std::unordered_map<uint64_t, state>(kept.begin(), kept.end());
        }
        const std::size_t groups_end = [&] {
            std::size_t g = next_group;
            while (g < groups.size() && groups[g].first == i)
                ++g;
            return g;
        }();
        for (const auto& [mask, s] : here) {
            // A tap matched to nothing is ignored.
            const float skipped = written[static_cast<std::size_t>(i)].tap ? 0 : unmatched_cost;
            reach(i + 1, mask, {s.cost + skipped, mask, i, -1, -1});
            for (std::size_t g = next_group; g < groups_end; ++g)
                for (int u = 0; u < units; ++u) {
                    const comparison& c = groups[g].with[static_cast<std::size_t>(u)];
                    const uint64_t bits = unit_bits(model.units[static_cast<std::size_t>(u)]);
                    if (!c.same_shape() || (mask & bits))
                        continue;
                    const int pieces = groups[g].last - groups[g].first + 1;
                    reach(groups[g].last + 1, mask | bits,
                        {s.cost + pairing_cost(c, pieces), mask, i, static_cast<int>(g), u});
                }
        }
        next_group = groups_end;
    }

    alignment out;
    uint64_t best_mask = 0;
    float best = infinity;
    for (const auto& [mask, s] : at[static_cast<std::size_t>(m)]) {
        const float cost = s.cost + unmatched_cost * static_cast<float>(model.strokes - std::popcount(mask));
        if (cost < best) {
            best = cost;
            best_mask = mask;
        }
    }
    out.cost = best;
    uint64_t mask = best_mask;
    for (int i = m; i > 0;) {
        const state& s = at[static_cast<std::size_t>(i)].at(mask);
        if (s.group < 0) {
            out.unmatched_written.push_back(s.from);
        } else {
            const group& g = groups[static_cast<std::size_t>(s.group)];
            out.pairs.push_back({g.first, g.last, s.unit, g.with[static_cast<std::size_t>(s.unit)]});
        }
        mask = s.from_mask;
        i = s.from;
    }
    std::reverse(out.pairs.begin(), out.pairs.end());
    std::reverse(out.unmatched_written.begin(), out.unmatched_written.end());
    for (int k = 0; k < model.strokes; ++k)
        if (!(best_mask & (uint64_t{1} << k)))
            out.unmatched_strokes.push_back(k);
    return out;
}

}
