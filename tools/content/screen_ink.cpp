/*
 * Turns a glyph picture and the track drawn on it into a square raster of 8-bit ink, and measures
 * the shape from those pixels. A screen or a single picture gives a blank raster round its box,
 * into which the picture and then any track are blended by taking the larger value. The finished
 * raster feeds two separate analyses: signed distance to the ink's edge, which answers depth and
 * stroke width queries, and thinning to a line one pixel wide. Both count a pixel as ink from 128
 * up. World y grows upwards and raster rows grow downwards, so conversions measure down from the
 * top left corner.
 */
#include "tools/content/screen_ink.h"

#include "engine/builtins.h"
#include "engine/world.h"
#include "tools/content/trace_screen.h"

#include <algorithm>
#include <cmath>

namespace bram::content {

namespace {

// Room around the glyph box, so that a dot just outside it is still measured.
constexpr float margin = 0.6f;

// Row-major offset with no bounds check: callers clip x and y to the raster first.
std::size_t index(const text::coverage& c, int x, int y)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(c.w) + static_cast<std::size_t>(x);
}

// The number of changes from background to line going once round the
// eight neighbours: 1 at a free end, 2 along a line, 3 or more at a junction.
int crossings(const std::vector<std::uint8_t>& m, int w, int h, int x, int y)
{
    // Cells beyond the raster read as background, so a line touching the border can still have a
    // free end there.
    auto at = [&](int X, int Y) -> int { return (X < 0 || Y < 0 || X >= w || Y >= h) ? 0 : m[static_cast<std::size_t>(Y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(X)]; };
    // Clockwise from north. The order matters, because the count below compares each neighbour
    // with the next one round the ring, wrapping from the last to the first.
    int p[8] = {at(x, y - 1), at(x + 1, y - 1), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1), at(x - 1, y + 1), at(x - 1, y),
        at(x - 1, y - 1)};
    int n = 0;
    for (int i = 0; i < 8; ++i)
        n += (p[i] == 0 && p[(i + 1) % 8] == 1) ? 1 : 0;
    return n;
}

// Removes short side branches that thinning leaves behind. From each free end it walks along the
// line, and erases the walked pixels only if a junction turns up within spur_px pixels. With
// spur_px 4, a branch of 4 pixels before the junction goes and one of 5 stays. The junction pixel
// is never part of the walk, so the main line stays joined.
void prune_spurs(std::vector<std::uint8_t>& m, int w, int h, int spur_px)
{
    auto idx = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
    std::vector<std::pair<int, int>> ends;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (m[idx(x, y)] && crossings(m, w, h, x, y) == 1)
                ends.emplace_back(x, y);
    // Cuts are gathered and applied after all walks, so erasing one branch cannot change the
    // crossing counts that another walk relies on.
    std::vector<std::size_t> cut;
    for (auto [x, y] : ends) {
        std::vector<std::size_t> walked{idx(x, y)};
        int cx = x, cy = y;
        bool junction = false;
        while (static_cast<int>(walked.size()) <= spur_px) {
            // The next pixel: a line neighbour not yet walked, sideways before diagonal.
            int nx = -1, ny = -1;
            // Where a side neighbour and the diagonal next to it are both set, going diagonally
            // first would step past the side pixel and leave it behind after the cut.
            static const int order[8][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
            for (const auto& d : order) {
                int X = cx + d[0], Y = cy + d[1];
                if (X < 0 || Y < 0 || X >= w || Y >= h || !m[idx(X, Y)])
                    continue;
                // Without this check the walk would turn back onto the pixel it came from.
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

namespace {

// Squared distance to the nearest marked cell along one line (Felzenszwalb and
// Huttenlocher's lower envelope of parabolas); f holds 0 at marked cells and a
// large value elsewhere.
void distance_1d(const std::vector<float>& f, std::vector<float>& d, std::vector<int>& v, std::vector<float>& z)
{
    // Works on the squared distance, in time linear in n. v lists the cells whose parabolas form
    // the envelope and z the positions where each takes over from the one before, so v needs n
    // entries and z needs n + 1. For f = {0, large, 0}, cell 2 displaces cell 1 and meets cell 0
    // at s = 4 / 4 = 1, which gives d = {0, 1, 0}.
    const int n = static_cast<int>(f.size());
    constexpr float inf = 1e20f;
    int k = 0;
    v[0] = 0;
    z[0] = -inf;
    z[1] = inf;
    for (int q = 1; q < n; ++q) {
        float s = 0;
        while (true) {
            int p = v[static_cast<std::size_t>(k)];
            // Where the parabolas rooted at q and p cross. If that is not beyond the start of p's
            // stretch, p is nowhere lowest, so it is dropped and the one before it is tried.
            s = ((f[static_cast<std::size_t>(q)] + static_cast<float>(q) * static_cast<float>(q)) -
                    (f[static_cast<std::size_t>(p)] + static_cast<float>(p) * static_cast<float>(p))) /
                static_cast<float>(2 * q - 2 * p);
            if (s > z[static_cast<std::size_t>(k)] || k == 0)
                break;
            --k;
        }
        if (s <= z[static_cast<std::size_t>(k)]) {
            v[0] = q;
            z[0] = -inf;
            z[1] = inf;
            k = 0;
            continue;
        }
        ++k;
        v[static_cast<std::size_t>(k)] = q;
        z[static_cast<std::size_t>(k)] = s;
        z[static_cast<std::size_t>(k) + 1] = inf;
    }
    k = 0;
    // q only rises, so k moves forward through the envelope and never has to restart.
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<std::size_t>(k) + 1] < static_cast<float>(q))
            ++k;
        int p = v[static_cast<std::size_t>(k)];
        float dq = static_cast<float>(q - p);
        d[static_cast<std::size_t>(q)] = dq * dq + f[static_cast<std::size_t>(p)];
    }
}

// Distance in pixels from every cell to the nearest cell where `marked` holds.
std::vector<float> distance_to(const std::vector<bool>& marked, int w, int h)
{
    // Large against any squared distance in a raster, yet far below the 1e20 used as infinity in
    // distance_1d, so crossings with unmarked cells stay between its end markers.
    constexpr float far = 1e12f;
    std::vector<float> g(marked.size());
    for (std::size_t i = 0; i < marked.size(); ++i)
        g[i] = marked[i] ? 0 : far;
    // The scratch buffers are sized for the longer side, and so serve both columns and rows.
    int n = std::max(w, h);
    std::vector<float> f(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n)), z(static_cast<std::size_t>(n) + 1);
    std::vector<int> v(static_cast<std::size_t>(n));
    auto cell = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
    // Columns first, leaving squared vertical distances; the row pass then adds the horizontal
    // part, and only there is the root taken. A marked cell 3 across and 4 down gives 16 after the
    // columns, then 16 + 9 = 25, and so 5.
    for (int x = 0; x < w; ++x) {
        f.resize(static_cast<std::size_t>(h));
        d.resize(static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            f[static_cast<std::size_t>(y)] = g[cell(x, y)];
        distance_1d(f, d, v, z);
        for (int y = 0; y < h; ++y)
            g[cell(x, y)] = d[static_cast<std::size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        f.resize(static_cast<std::size_t>(w));
        d.resize(static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x)
            f[static_cast<std::size_t>(x)] = g[cell(x, y)];
        distance_1d(f, d, v, z);
        for (int x = 0; x < w; ++x)
            g[cell(x, y)] = std::sqrt(d[static_cast<std::size_t>(x)]);
    }
    return g;
}

}

// Builds a signed field in pixels, positive in ink and negative outside. In a stroke 3 pixels wide
// the middle pixel is 2 from the nearest background centre and so holds 1.5; the background pixel
// beside the stroke holds -0.5.
ink_depth measure_depth(const screen_ink& ink)
{
    ink_depth out;
    out.w = ink.ink.w;
    out.h = ink.ink.h;
    out.px_per_unit = ink.px_per_unit;
    out.top_left = ink.top_left;
    // An empty raster leaves the field empty too; the zero size then keeps lookups from indexing
    // it.
    if (out.w <= 0 || out.h <= 0)
        return out;
    std::vector<bool> inside(ink.ink.a.size());
    std::vector<bool> outside(ink.ink.a.size());
    for (std::size_t i = 0; i < inside.size(); ++i) {
        inside[i] = ink.ink.a[i] >= 128;
        outside[i] = !inside[i];
    }
    // A pixel's centre is half a pixel from the edge it shares with a
    // neighbour of the other kind.
    auto to_out = distance_to(outside, out.w, out.h);
    auto to_in = distance_to(inside, out.w, out.h);
    out.field.resize(inside.size());
    for (std::size_t i = 0; i < inside.size(); ++i)
        out.field[i] = inside[i] ? to_out[i] - 0.5f : -(to_in[i] - 0.5f);
    return out;
}

// Signed depth in world units of the pixel under the point, without interpolation. Off the raster
// it is 0, a value no pixel holds, since each is at least half a pixel from the edge.
float ink_depth::at(vec2 world) const
{
    float px = (world.x - top_left.x) * px_per_unit;
    float py = (top_left.y - world.y) * px_per_unit;
    int x = static_cast<int>(std::floor(px));
    int y = static_cast<int>(std::floor(py));
    if (x < 0 || y < 0 || x >= w || y >= h)
        return 0;
    return field[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] / px_per_unit;
}

// Twice the deepest ink whose pixel centre lies within `around` of the point, in world units. A
// deepest value of 1.5 pixels gives a width of 3 pixels. With no ink in reach the result is 0, as
// best starts there and background is negative.
float ink_depth::stroke_width(vec2 world, float around) const
{
    float cx = (world.x - top_left.x) * px_per_unit;
    float cy = (top_left.y - world.y) * px_per_unit;
    float r = around * px_per_unit;
    float best = 0;
    for (int y = std::max(0, static_cast<int>(cy - r)); y <= std::min(h - 1, static_cast<int>(cy + r)); ++y)
        for (int x = std::max(0, static_cast<int>(cx - r)); x <= std::min(w - 1, static_cast<int>(cx + r)); ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx;
            float dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r)
                best = std::max(best, field[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]);
        }
    return 2 * best / px_per_unit;
}

// floor, not a plain cast, keeps a point just left of or above the raster at -1 instead of pulling
// it into column or row 0.
int screen_ink::at(vec2 world) const
{
    vec2 p = to_px(world);
    return ink.at(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// Draws a polyline with round ends and joins, since coverage depends only on the distance to the
// nearest point of each segment. Points and width are in world units.
void draw_wide_line(screen_ink& into, const std::vector<vec2>& points, float width)
{
    if (points.empty())
        return;
    float r = width / 2 * into.px_per_unit;
    std::vector<vec2> px;
    for (auto p : points)
        px.push_back(into.to_px(p));
    // A lone point becomes a segment of no length, which draws a round dot; the len2 test below
    // avoids dividing by zero for it.
    if (px.size() == 1)
        px.push_back(px[0]);
    for (std::size_t i = 1; i < px.size(); ++i) {
        vec2 a = px[i - 1];
        vec2 b = px[i];
        // The extra pixel on each side leaves room for the soft edge, and the clamping to the
        // raster makes the unchecked index valid.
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
                // Taking the larger value keeps earlier ink and stops overlapping segments from
                // adding up at joins. A pixel centre exactly r from the line has cover 0.5, which
                // rounds to 128 and so still counts as ink.
                v = std::max(v, static_cast<std::uint8_t>(std::lround(cover * 255)));
            }
    }
}

namespace {

// An empty raster over the box and a margin round it.
screen_ink blank_ink(const glyph_box& box, float px_per_unit)
{
    screen_ink out;
    out.px_per_unit = px_per_unit;
    // The margin is in world units and goes on every side: a box of size 4 at 100 pixels per unit
    // gives half 2.6 and a side of 520 pixels.
    float half = box.size / 2 + margin;
    out.top_left = {box.centre.x - half, box.centre.y + half};
    int side = static_cast<int>(std::lround(2 * half * px_per_unit));
    out.ink.w = side;
    out.ink.h = side;
    out.ink.a.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    return out;
}

// Draws a picture filling the box into the raster.
void add_picture(screen_ink& out, const std::string& name, const glyph_box& box, std::string& problems)
{
    int side = static_cast<int>(std::lround(box.size * out.px_per_unit));
    std::string why;
    auto picture = text::render_picture(name, side, side, &why);
    if (!why.empty())
        problems += why + "; ";
    // The box's top left corner, rounded to whole pixels so that the picture is copied without
    // resampling. Parts falling outside the raster are dropped.
    vec2 corner = out.to_px({box.centre.x - box.size / 2, box.centre.y + box.size / 2});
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

// Starts from the usual box and lets the screen's picture override it. The centre follows the
// entity even if it has no sprite; the size comes from the sprite's width alone, as the box is
// square.
glyph_box box_of_screen(const world& w)
{
    glyph_box box{{glyph_box_x, glyph_box_y}, glyph_box_size};
    if (entity* pic = w.entities().find_path("Glyph/Picture")) {
        vec3 at = pic->world_position();
        box.centre = {at.x, at.y};
        if (auto* sprite = pic->get<sprite_renderer>())
            box.size = sprite->size.x;
    }
    return box;
}

screen_ink render_picture_ink(const std::string& picture, const glyph_box& box, float px_per_unit, std::string* error)
{
    screen_ink out = blank_ink(box, px_per_unit);
    std::string problems;
    add_picture(out, picture, box, problems);
    // Written on success as well, so an empty string means no problem was reported.
    if (error)
        *error = problems;
    return out;
}

screen_ink render_screen_ink(const world& w, float px_per_unit, std::string* error)
{
    glyph_box box = box_of_screen(w);
    // The raster covers at least the usual box, so that a shape's track fits.
    glyph_box area{box.centre, std::max(box.size, glyph_box_size)};
    // The raster uses the larger area, but the picture below is still placed by its own box; both
    // share a centre.
    screen_ink out = blank_ink(area, px_per_unit);
    std::string problems;

    if (entity* pic = w.entities().find_path("Glyph/Picture")) {
        auto* sprite = pic->get<sprite_renderer>();
        if (sprite && sprite->enabled && !sprite->picture.empty())
            add_picture(out, sprite->picture.text(), box, problems);
    }
    if (entity* track = w.entities().find_path("Glyph/Track")) {
        if (auto* line = track->get<line_renderer>(); line && line->enabled) {
            std::vector<vec2> pts;
            for (auto p : line->positions)
                pts.push_back({p.x, p.y});
            // The line gets one width throughout, the larger of its two ends. The positions are
            // taken as world coordinates, with z dropped.
            draw_wide_line(out, pts, std::max(line->start_width, line->end_width));
        }
    }
    if (error)
        *error = problems;
    return out;
}

// Thins the ink to its centre line by the Zhang-Suen method, peeling border pixels until none can
// go, and then prunes short spurs if spur_px is above 0. The result holds 0 or 1 per pixel, in the
// same layout as the input.
std::vector<std::uint8_t> centre_line(const text::coverage& ink, int spur_px)
{
    const int w = ink.w;
    const int h = ink.h;
    std::vector<std::uint8_t> m(ink.a.size(), 0);
    // Exactly 0 or 1 is needed: the neighbour sums, the products and the crossing counts all
    // depend on it.
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = ink.a[i] >= 128 ? 1 : 0;
    auto at = [&](int x, int y) -> int { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : m[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]; };
    std::vector<std::size_t> remove;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            // Pixels are marked first and cleared after the scan, so every decision in a pass sees
            // the same picture and the scan order has no effect.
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
                    // Fewer than 2 neighbours means a line end or a lone dot, which must survive;
                    // more than 6 means the pixel is too deep inside to be border.
                    if (b < 2 || b > 6)
                        continue;
                    int a = 0;
                    for (int i = 0; i < 8; ++i)
                        a += (p[i] == 0 && p[(i + 1) % 8] == 1) ? 1 : 0;
                    // Only a pixel whose neighbours form one unbroken run may go; with more runs,
                    // removing it could split the line.
                    if (a != 1)
                        continue;
                    // The passes peel opposite sides, so a stroke shrinks towards its middle. On a
                    // bar 3 pixels high, away from its ends, pass 0 takes the bottom row because
                    // south is empty, pass 1 takes the top row, and the middle row stays.
                    bool ok = pass == 0 ? (p[0] * p[2] * p[4] == 0 && p[2] * p[4] * p[6] == 0)
                                        : (p[0] * p[2] * p[6] == 0 && p[0] * p[4] * p[6] == 0);
                    if (ok)
                        remove.push_back(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x));
                }
            for (auto i : remove)
                m[i] = 0;
            // Thinning ends only after a round in which both passes removed nothing. Pixels are
            // cleared and never set, so the loop must finish.
            changed = changed || !remove.empty();
        }
    }
    if (spur_px > 0)
        prune_spurs(m, w, h, spur_px);
    return m;
}

}
