#pragma once
// Writings made from a letter's own form, as a child's hand might give
// them: placed anywhere on the board at any size, leaning, wobbling, the
// strokes in another order and direction and broken into pieces, one point
// a frame. Also the wrong writings the check must refuse.
#include "writing/letter_forms.h"
#include "writing/shape_check.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace bram::testing {

// The black board of a trace screen, in world units.
inline constexpr float fixture_board_width = 10.0f;
inline constexpr float fixture_board_height = 9.4f;

// How one writing departs from the letter's form.
struct hand {
    float size = 0.6f;      // the letter's larger side as a share of the board's height (a third to all of it)
    float lean_deg = 0;     // turned anticlockwise
    float wobble = 0.03f;   // a slow sideways wander, in letter sizes
    float shake = 0.006f;   // a fast one, in letter sizes
    bool reverse = false;   // every other stroke written backwards
    bool shuffle = false;   // the strokes in another order
    int pieces = 1;         // each stroke lifted this many times
};

// The letter's chains as polylines in the unit box, optionally leaving out
// the points whose indices `drop` holds.
inline std::vector<std::vector<vec2>> chains_of(const writing::letter_form& f, const std::vector<bool>& drop = {})
{
    std::vector<std::vector<vec2>> out;
    int begin = 0;
    for (int end : f.chain_ends) {
        std::vector<vec2> line;
        for (int k = begin; k < end; ++k) {
            if (!drop.empty() && drop[static_cast<std::size_t>(k)]) {
                if (line.size() > 0)
                    out.push_back(std::move(line));
                line.clear();
                continue;
            }
            line.push_back(f.points[static_cast<std::size_t>(k)]);
        }
        if (!line.empty())
            out.push_back(std::move(line));
        begin = end;
    }
    return out;
}

// The letter's bounds in its unit box.
inline void bounds_of(const std::vector<std::vector<vec2>>& lines, vec2& lo, vec2& hi)
{
    lo = {1e9f, 1e9f};
    hi = {-1e9f, -1e9f};
    for (const auto& l : lines)
        for (vec2 p : l) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
}

// Writes the polylines (unit box) on the board the way `h` says, at a
// random place where the writing fits; `ref` sets the size and place (the
// whole letter's polylines, so that a part is written where it belongs).
inline writing::chalk write_on_board(const std::vector<std::vector<vec2>>& lines, const hand& h, std::mt19937& rng,
                                     const std::vector<std::vector<vec2>>* ref = nullptr)
{
    vec2 lo, hi;
    bounds_of(ref ? *ref : lines, lo, hi);
    const float side = std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
    const float scale = h.size * fixture_board_height / side;
    const float letter = ((hi.x - lo.x) + (hi.y - lo.y)) / 2 * scale;
    const float w = (hi.x - lo.x) * scale, ht = (hi.y - lo.y) * scale;
    std::uniform_real_distribution<float> unit(0, 1);
    const float room_x = std::max(0.0f, fixture_board_width - w) / 2 * 0.9f;
    const float room_y = std::max(0.0f, fixture_board_height - ht) / 2 * 0.9f;
    const vec2 centre{(unit(rng) * 2 - 1) * room_x, (unit(rng) * 2 - 1) * room_y};
    const vec2 mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    const float a = h.lean_deg * 3.14159265f / 180;
    const float co = std::cos(a), si = std::sin(a);
    std::normal_distribution<float> noise(0, h.shake * letter);
    const float phase = unit(rng) * 6.283f;
    const float wavelength = 0.35f * letter;

    writing::chalk out;
    std::vector<std::vector<vec2>> order = lines;
    if (h.shuffle)
        std::shuffle(order.begin(), order.end(), rng);
    for (std::size_t s = 0; s < order.size(); ++s) {
        std::vector<vec2> line = order[s];
        if (h.reverse && s % 2 == 0)
            std::reverse(line.begin(), line.end());
        // Densely along the line, then one point every frame at a varying speed.
        std::vector<vec2> world;
        for (vec2 p : line) {
            const float x = (p.x - mid.x) * scale, y = (p.y - mid.y) * scale;
            world.push_back({centre.x + co * x - si * y, centre.y + si * x + co * y});
        }
        float along = 0;
        std::vector<vec2> frames;
        const float step = 0.04f + 0.08f * unit(rng); // world units a frame
        for (std::size_t k = 0; k < world.size(); ++k) {
            if (k > 0) {
                const vec2 a0 = world[k - 1], b = world[k];
                const float d = std::hypot(b.x - a0.x, b.y - a0.y);
                const int n = std::max(1, static_cast<int>(d / step));
                for (int i = 1; i <= n; ++i) {
                    const float t = static_cast<float>(i) / static_cast<float>(n);
                    frames.push_back({a0.x + (b.x - a0.x) * t, a0.y + (b.y - a0.y) * t});
                }
                along += d;
            } else {
                frames.push_back(world[0]);
            }
        }
        // The wander: sideways to the line, slow and fast.
        const std::vector<vec2> true_line = frames;
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const vec2 prev = true_line[k > 1 ? k - 2 : 0], next = true_line[std::min(k + 2, frames.size() - 1)];
            vec2 n{-(next.y - prev.y), next.x - prev.x};
            const float len = std::hypot(n.x, n.y);
            if (len > 0)
                n = {n.x / len, n.y / len};
            const float t = static_cast<float>(k) * step / wavelength * 6.283f;
            const float off = h.wobble * letter * std::sin(t + phase + static_cast<float>(s));
            frames[k] = {frames[k].x + n.x * off + noise(rng), frames[k].y + n.y * off + noise(rng)};
        }
        const int pieces = std::max(1, h.pieces);
        const std::size_t per = std::max<std::size_t>(1, frames.size() / static_cast<std::size_t>(pieces));
        for (std::size_t k = 0; k < frames.size(); k += per)
            out.emplace_back(frames.begin() + static_cast<long>(k),
                             frames.begin() + static_cast<long>(std::min(frames.size(), k + per + 1)));
    }
    return out;
}

// A zigzag scribble of `across` world units, centred on `at`.
inline std::vector<vec2> scribble(vec2 at, float across, std::mt19937& rng)
{
    std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
    std::vector<vec2> corners;
    for (int k = 0; k < 9; ++k)
        corners.push_back({at.x + unit(rng) * across, at.y + unit(rng) * across});
    std::vector<vec2> out;
    for (std::size_t k = 1; k < corners.size(); ++k)
        for (int i = 0; i < 8; ++i) {
            const float t = static_cast<float>(i) / 8;
            out.push_back({corners[k - 1].x + (corners[k].x - corners[k - 1].x) * t,
                           corners[k - 1].y + (corners[k].y - corners[k - 1].y) * t});
        }
    return out;
}

}
