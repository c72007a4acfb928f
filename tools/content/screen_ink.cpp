#include "tools/content/screen_ink.h"

#include "platform/engine/builtins.h"
#include "platform/engine/world.h"
#include "tools/content/trace_screen.h"

#include <algorithm>
#include <cmath>

namespace bram::content {

namespace {

// Room around the glyph box, so that a dot just outside it is still measured.
constexpr float margin = 0.6f;

std::size_t index(const text::coverage& c, int x, int y)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(c.w) + static_cast<std::size_t>(x);
}

// The number of changes from background to line going once round the
// eight neighbours: 1 at a free end, 2 along a line, 3 or more at a junction.
int crossings(const std::vector<std::uint8_t>& m, int w, int h, int x, int y)
{
    auto at = [&](int X, int Y) -> int { return (X < 0 || Y < 0 || X >= w || Y >= h) ? 0 : m[static_cast<std::size_t>(Y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(X)]; };
    int p[8] = {at(x, y - 1), at(x + 1, y - 1), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1), at(x - 1, y + 1), at(x - 1, y),
        at(x - 1, y - 1)};
    int n = 0;
    for (int i = 0; i < 8; ++i)
        n += (p[i] == 0 && p[(i + 1) % 8] == 1) ? 1 : 0;
    return n;
}

void prune_spurs(std::vector<std::uint8_t>& m, int w, int h, int spur_px)
{
    auto idx = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
    std::vector<std::pair<int, int>> ends;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (m[idx(x, y)] && crossings(m, w, h, x, y) == 1)
                ends.emplace_back(x, y);
    std::vector<std::size_t> cut;
    for (auto [x, y] : ends) {
        std::vector<std::size_t> walked{idx(x, y)};
        int cx = x, cy = y;
        bool junction = false;
        while (static_cast<int>(walked.size()) <= spur_px) {
            // The next pixel: a line neighbour not yet walked, sideways before diagonal.
            int nx = -1, ny = -1;
            static const int order[8][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
            for (const auto& d : order) {
                int X = cx + d[0], Y = cy + d[1];
                if (X < 0 || Y < 0 || X >= w || Y >= h || !m[idx(X, Y)])
                    continue;
                if (std::find(walked.begin(), walked.end(), idx(X, Y)) != walked.end())
                    continue;
                nx = X;
                ny = Y;
                break;
            }
            if (nx < 0)
                break; // a short line on its own, such as the dot of an i: kept
            if (crossings(m, w, h, nx, ny) >= 3) {
                junction = true;
                break;
            }
            cx = nx;
            cy = ny;
            walked.push_back(idx(cx, cy));
        }
        if (junction)
            cut.insert(cut.end(), walked.begin(), walked.end());
    }
    for (auto i : cut)
        m[i] = 0;
}

}

int screen_ink::at(vec2 world) const
{
    vec2 p = to_px(world);
    return ink.at(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

void draw_wide_line(screen_ink& into, const std::vector<vec2>& points, float width)
{
    if (points.empty())
        return;
    float r = width / 2 * into.px_per_unit;
    std::vector<vec2> px;
    for (auto p : points)
        px.push_back(into.to_px(p));
    if (px.size() == 1)
        px.push_back(px[0]);
    for (std::size_t i = 1; i < px.size(); ++i) {
        vec2 a = px[i - 1];
        vec2 b = px[i];
        int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)));
        int x1 = std::min(into.ink.w - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)));
        int y1 = std::min(into.ink.h - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)));
        float dx = b.x - a.x;
        float dy = b.y - a.y;
        float len2 = dx * dx + dy * dy;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float cx = static_cast<float>(x) + 0.5f;
                float cy = static_cast<float>(y) + 0.5f;
                float t = len2 > 0 ? std::clamp(((cx - a.x) * dx + (cy - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
                float d = std::hypot(cx - (a.x + t * dx), cy - (a.y + t * dy));
                // One pixel of soft edge.
                float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
                auto& v = into.ink.a[index(into.ink, x, y)];
                v = std::max(v, static_cast<std::uint8_t>(std::lround(cover * 255)));
            }
    }
}

screen_ink render_screen_ink(const world& w, float px_per_unit, std::string* error)
{
    screen_ink out;
    out.px_per_unit = px_per_unit;
    float half = glyph_box_size / 2 + margin;
    out.top_left = {glyph_box_x - half, glyph_box_y + half};
    int side = static_cast<int>(std::lround(2 * half * px_per_unit));
    out.ink.w = side;
    out.ink.h = side;
    out.ink.a.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    std::string problems;

    if (entity* pic = w.find_path("Glyph/Picture")) {
        auto* sprite = pic->get<sprite_renderer>();
        if (sprite && sprite->enabled && !sprite->picture.empty()) {
            int pw = static_cast<int>(std::lround(sprite->size.x * px_per_unit));
            int ph = static_cast<int>(std::lround(sprite->size.y * px_per_unit));
            std::string why;
            auto picture = text::render_picture(sprite->picture, pw, ph, &why);
            if (!why.empty())
                problems += why + "; ";
            vec3 at = pic->world_position();
            vec2 corner = out.to_px({at.x - sprite->size.x / 2, at.y + sprite->size.y / 2});
            int ox = static_cast<int>(std::lround(corner.x));
            int oy = static_cast<int>(std::lround(corner.y));
            for (int y = 0; y < picture.h; ++y)
                for (int x = 0; x < picture.w; ++x) {
                    int tx = x + ox;
                    int ty = y + oy;
                    if (tx >= 0 && ty >= 0 && tx < out.ink.w && ty < out.ink.h)
                        out.ink.a[index(out.ink, tx, ty)] = std::max(out.ink.a[index(out.ink, tx, ty)], picture.at(x, y));
                }
        }
    }
    if (entity* track = w.find_path("Glyph/Track")) {
        if (auto* line = track->get<line_renderer>(); line && line->enabled) {
            std::vector<vec2> pts;
            for (auto p : line->positions)
                pts.push_back({p.x, p.y});
            draw_wide_line(out, pts, std::max(line->start_width, line->end_width));
        }
    }
    if (error)
        *error = problems;
    return out;
}

std::vector<std::uint8_t> centre_line(const text::coverage& ink, int spur_px)
{
    const int w = ink.w;
    const int h = ink.h;
    std::vector<std::uint8_t> m(ink.a.size(), 0);
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = ink.a[i] >= 128 ? 1 : 0;
    auto at = [&](int x, int y) -> int { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : m[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; };
    std::vector<std::size_t> remove;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            remove.clear();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (!at(x, y))
                        continue;
                    // Neighbours P2..P9, clockwise from north.
                    int p[8] = {at(x, y - 1), at(x + 1, y - 1), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1),
                        at(x - 1, y + 1), at(x - 1, y), at(x - 1, y - 1)};
                    int b = 0;
                    for (int v : p)
                        b += v;
                    if (b < 2 || b > 6)
                        continue;
                    int a = 0;
                    for (int i = 0; i < 8; ++i)
                        a += (p[i] == 0 && p[(i + 1) % 8] == 1) ? 1 : 0;
                    if (a != 1)
                        continue;
                    bool ok = pass == 0 ? (p[0] * p[2] * p[4] == 0 && p[2] * p[4] * p[6] == 0)
                                        : (p[0] * p[2] * p[6] == 0 && p[0] * p[4] * p[6] == 0);
                    if (ok)
                        remove.push_back(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x));
                }
            for (auto i : remove)
                m[i] = 0;
            changed = changed || !remove.empty();
        }
    }
    if (spur_px > 0)
        prune_spurs(m, w, h, spur_px);
    return m;
}

}
