#include "tools/content/letter_skeleton.h"

#include "system/fonts/glyph_picture.h"
#include "tools/content/screen_ink.h"
#include "writing/fit.h"

#include <algorithm>
#include <cmath>

namespace bram::content {

namespace {

// Spurs shorter than this many pixels are cut off the centre line: the
// corners of a stroke's flat end, not strokes.
constexpr int spur_px = 6;

// Points every `spacing` (about) along a polyline, from its first point to its last.
void sample_chain(const std::vector<vec2>& line, float spacing, writing::letter_form& into)
{
    if (line.empty())
        return;
    const int count = 1 + static_cast<int>(std::lround(writing::length(line) / spacing));
    for (vec2 p : writing::resample(line, count))
        into.points.push_back({std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)});
    into.chain_ends.push_back(static_cast<int>(into.points.size()));
}

// The centre-line pixels walked into polylines: from each free end first,
// then round what is left (loops), each step to a neighbour not yet walked,
// sideways before diagonal. A walk stops where no such neighbour is left;
// the other branches of a junction are walked from their own ends.
std::vector<std::vector<vec2>> walk_centre_line(std::vector<std::uint8_t> m, int w, int h)
{
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && m[static_cast<std::size_t>(y * w + x)]; };
    static const int steps[8][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    auto neighbours = [&](int x, int y) {
        int n = 0;
        for (const auto& s : steps)
            n += at(x + s[0], y + s[1]) ? 1 : 0;
        return n;
    };
    auto unit = [&](int x, int y) {
        return vec2{(static_cast<float>(x) + 0.5f) / static_cast<float>(w), 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h)};
    };
    std::vector<std::vector<vec2>> lines;
    auto walk_from = [&](int x, int y) {
        std::vector<vec2> line{unit(x, y)};
        m[static_cast<std::size_t>(y * w + x)] = 0;
        while (true) {
            bool moved = false;
            for (const auto& s : steps)
                if (at(x + s[0], y + s[1])) {
                    x += s[0];
                    y += s[1];
                    m[static_cast<std::size_t>(y * w + x)] = 0;
                    line.push_back(unit(x, y));
                    moved = true;
                    break;
                }
            if (!moved)
                break;
        }
        lines.push_back(std::move(line));
    };
    for (bool ends_only : {true, false})
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) && (!ends_only || neighbours(x, y) <= 1))
                    walk_from(x, y);
    return lines;
}

}

writing::letter_form skeleton_of_picture(const std::string& picture, std::string* error)
{
    text::coverage ink = text::render_picture(picture, skeleton_px, skeleton_px, error);
    writing::letter_form form;
    auto lines = walk_centre_line(centre_line(ink, spur_px), ink.w, ink.h);
    // Longest first: the chains a child sees as the letter's strokes lead.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    for (const auto& line : lines)
        sample_chain(line, skeleton_spacing, form);
    return form;
}

writing::letter_form skeleton_of_curves(const std::vector<std::vector<vec2>>& curves)
{
    writing::letter_form form;
    for (const auto& c : curves)
        sample_chain(c, skeleton_spacing, form);
    return form;
}

}
