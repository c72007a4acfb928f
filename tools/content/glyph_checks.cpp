/*
 * Judges a loaded glyph screen by what it draws and how it responds to touch. The main measuring
 * function runs the structure check first, then reads the dots' positions, sizes and touch areas,
 * and compares them with rendered pictures of the screen. The small measures for path, spacing and
 * touch order work on plain points and radii, so they need no world. Each finding becomes a line
 * of text beside the numbers it came from. The trace comes last, because it steps the world and so
 * changes the dots that the earlier measures read.
 */
#include "tools/content/glyph_checks.h"

#include "engine/builtins.h"
#include "engine/world.h"
#include "glyphs/families.h"
#include "tools/content/dot_layout.h"
#include "tools/content/screen_ink.h"
#include "tools/content/structure_check.h"
#include "tools/content/trace_screen.h"
#include "tracing/letters_all.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace bram::content {

namespace {

float dist(vec2 a, vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// A shape's dots follow its drawn outline, which closes.
bool is_shape(const glyph_row& row)
{
    const glyph_family* f = find_glyph_screen(row.screen).family;
    return f && f->look == glyph_look::shape_track;
}

// Projects p on the line through a and b and clamps the foot to the segment. From (0,0) to (4,0),
// a point at (6,0) gives t = 24/16 = 1.5, clamped to 1, so the distance is 2. A segment of no
// length counts as the point a.
float dist_to_segment(vec2 p, vec2 a, vec2 b)
{
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

std::string fixed(double v, int places)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    return buf;
}

}

// `line` holds one entry per pixel, row after row, so it needs at least w times h entries. With
// 100 marked pixels of which 92 lie within reach, the share is 0.92.
double share_near_path(const std::vector<std::uint8_t>& line, int w, int h,
    const std::vector<std::vector<vec2>>& strokes_px, float reach)
{
    long total = 0;
    long near = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!line[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)])
                continue;
            ++total;
            // A pixel is measured from its centre, half a pixel in from its corner.
            vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            bool hit = false;
            for (const auto& s : strokes_px) {
                for (std::size_t i = 0; i < s.size() && !hit; ++i)
                    hit = dist_to_segment(p, s[i], s[i + 1 < s.size() ? i + 1 : i]) <= reach;
                if (hit)
                    break;
            }
            near += hit ? 1 : 0;
        }
    // A picture without a centre line gives 0 rather than a division by zero, and so falls below
    // the least share.
    return total ? static_cast<double>(near) / static_cast<double>(total) : 0.0;
}

double spacing_ratio(const std::vector<std::vector<vec2>>& strokes)
{
    double worst = 1;
    for (const auto& s : strokes) {
        // Fewer than three dots leave at most one gap, which has nothing to be uneven against.
        if (s.size() < 3)
            continue;
        float lo = dist(s[0], s[1]);
        float hi = lo;
        for (std::size_t i = 2; i < s.size(); ++i) {
            float d = dist(s[i - 1], s[i]);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        worst = std::max(worst, lo > 0 ? static_cast<double>(hi / lo) : 1e9);
    }
    return worst;
}

// Works in three passes: where strokes meet, between neighbours within a stroke, and along each
// stroke's path. The first pass must run before the second, which excuses the nested corners it
// marks. Dots and radii are matched by index, and the longer list is cut to the shorter.
std::vector<std::string> touch_order_faults(const std::vector<vec2>& dots, const std::vector<float>& radii,
    const std::vector<int>& stroke_lengths)
{
    std::vector<std::string> out;
    const std::size_t n = std::min(dots.size(), radii.size());
    auto stroke = stroke_of_dots(stroke_lengths, static_cast<int>(n));
    auto name = [](std::size_t k) { return std::to_string(k + 1); };
    // Nested corners: a stroke's last dot whose area holds the next stroke's first.
    std::vector<bool> nested(n, false);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (stroke[k] == stroke[k + 1])
            continue;
        float d = dist(dots[k], dots[k + 1]);
        if (d >= radii[k] + radii[k + 1])
            continue;
        // One circle lies inside another when its radius plus the distance between the centres is
        // no more than the other radius. Radii of 0.8 and 0.45 with centres 0.2 apart pass, as
        // 0.65 is below 0.8. The small allowance absorbs rounding where the areas just touch.
        if (radii[k + 1] + d <= radii[k] + 1e-3f)
            nested[k] = true;
        else
            out.push_back(name(k) + "-" + name(k + 1) + ": a stroke ends where the next begins and neither touch area lies inside the other");
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (stroke[k] != stroke[k + 1])
            continue;
        float d = dist(dots[k], dots[k + 1]);
        if (radii[k] >= d)
            out.push_back(name(k) + ": its touch area reaches the centre of dot " + name(k + 1));
        // A nested corner's area may be enlarged to hold the next stroke's first dot, so it is
        // allowed to reach back over the dot before it. The check above has no such exception: an
        // area must not reach the dot still to come.
        if (radii[k + 1] >= d && !nested[k + 1])
            out.push_back(name(k + 1) + ": its touch area reaches the centre of dot " + name(k));
    }
    // Along each stroke's path, from a press on its first dot, each dot's
    // area is entered after the dot before it has lit: the pointer is never
    // already inside an area when the dot before it lights. A press lights
    // the run of dots under it in order.
    std::size_t first = 0;
    for (int len : stroke_lengths) {
        std::size_t last = std::min(n, first + static_cast<std::size_t>(std::max(0, len)));
        std::vector<vec2> path(dots.begin() + static_cast<long>(first), dots.begin() + static_cast<long>(last));
        std::vector<vec2> walk;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            float len_i = dist(path[i], path[i + 1]);
            // Steps are at most 0.01 units long: a gap of 0.255 is walked in 26. Each segment adds
            // its start but not its end, so inner dots are not doubled, and the stroke's last dot
            // is added after the loop.
            int steps = std::max(1, static_cast<int>(std::ceil(len_i / 0.01f)));
            for (int t = 0; t < steps; ++t) {
                float f = static_cast<float>(t) / static_cast<float>(steps);
                walk.push_back({path[i].x + (path[i + 1].x - path[i].x) * f, path[i].y + (path[i + 1].y - path[i].y) * f});
            }
        }
        if (!path.empty())
            walk.push_back(path.back());
        auto inside = [&](std::size_t k, std::size_t at) { return dist(walk[at], dots[k]) <= radii[k]; };
        std::size_t lit_at = 0; // where along the walk the dot before lit
        bool pressed_run = true;
        for (std::size_t k = first + 1; k < last && !walk.empty(); ++k) {
            if (inside(k, lit_at)) {
                // Index 0 is the press itself, which may light several dots at once. The excuse
                // holds for an unbroken run from the first dot; once a dot has to be reached by
                // moving, later ones must be reached that way too.
                if (lit_at == 0 && pressed_run)
                    continue; // under the press with the dots before it
                out.push_back(name(k) + ": the path is already inside its touch area when dot " + name(k - 1) + " lights");
            }
            pressed_run = false;
            std::size_t at = lit_at;
            while (at < walk.size() && !inside(k, at))
                ++at;
            if (at == walk.size()) {
                out.push_back(name(k) + ": the path along its stroke never reaches its touch area");
                break;
            }
            // Inside at lit_at (a fault said above): wait for the next entry.
            lit_at = at;
        }
        first = last;
    }
    return out;
}

double largest_gap_over_median(const std::vector<std::vector<vec2>>& strokes, const std::vector<bool>& fixed)
{
    std::vector<float> gaps;
    for (const auto& s : strokes)
        for (std::size_t i = 1; i < s.size(); ++i)
            gaps.push_back(dist(s[i - 1], s[i]));
    if (gaps.empty())
        return 1;
    std::vector<float> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    float median = sorted[sorted.size() / 2];
    double worst = 1;
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        if (s < fixed.size() && fixed[s])
            continue;
        for (std::size_t i = 1; i < strokes[s].size(); ++i)
            if (median > 0)
                worst = std::max(worst, static_cast<double>(dist(strokes[s][i - 1], strokes[s][i]) / median));
    }
    return worst;
}

// Leaving out unresolved entries makes this list shorter than the trail, which is how the
// measuring function notices that a dot is missing.
std::vector<entity*> trail_dots(const world& w)
{
    std::vector<entity*> out;
    entity* gm = w.entities().find_path("Game_Manager");
    if (auto* trail = gm ? gm->get<letters_all>() : nullptr)
        for (const auto& h : trail->all)
            if (entity* d = w.entities().resolve(h))
                out.push_back(d);
    return out;
}

result<void> dots_off_their_geometry(const world& w, const std::vector<vec2>& expected)
{
    entity* gm = w.entities().find_path("Game_Manager");
    auto* trail = gm ? gm->get<letters_all>() : nullptr;
    if (!trail)
        return fail("no trail");
    // Equal counts are settled first, so the loop below can index the trail by the expected dot's
    // number.
    if (trail->all.size() != expected.size())
        return fail("the trail holds " + std::to_string(trail->all.size()) + " dots, the geometry "
            + std::to_string(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k) {
        entity* d = w.entities().resolve(trail->all[k]);
        if (!d)
            return fail("dot " + std::to_string(k + 1) + " is missing");
        vec3 p = d->world_position();
        if (dist({p.x, p.y}, expected[k]) > 0.01f)
            return fail("dot " + std::to_string(k + 1) + " is not where the geometry puts it");
    }
    return {};
}

glyph_measure measure_glyph_screen(world& w, const glyph_row& row, const glyph_expectations& e,
    const std::vector<int>& stroke_lengths, const glyph_geometry* authored)
{
    glyph_measure m;
    m.structure = check_glyph_screen(w, row, e);
    m.breaches = m.structure;
    std::string screen(row.screen);
    // Breaches start as a copy of the structure's findings and grow through `say`, while the
    // structure list keeps its own findings alone.
    auto say = [&](const std::string& what) { m.breaches.push_back(screen + ": " + what); };

    entity* gm = w.entities().find_path("Game_Manager");
    auto* trail = gm ? gm->get<letters_all>() : nullptr;
    if (!trail)
        return m;
    std::vector<entity*> dots = trail_dots(w);
    m.dots = static_cast<int>(dots.size());
    int in_strokes = 0;
    for (int n : stroke_lengths)
        in_strokes += n;
    // Everything below numbers the dots through the stroke lengths and indexes the positions with
    // that number. If the counts disagree those indices would run past the end or name the wrong
    // dot, so measuring stops here.
    if (in_strokes != m.dots || dots.size() != trail->all.size()) {
        say("the strokes hold " + std::to_string(in_strokes) + " dots, the trail " + std::to_string(trail->all.size()));
        return m;
    }
    std::vector<vec2> at;
    for (auto* d : dots) {
        vec3 p = d->world_position();
        at.push_back({p.x, p.y});
    }
    std::vector<std::vector<vec2>> strokes;
    std::vector<std::vector<vec2>> strokes_px;
    std::string why;
    screen_ink ink = render_screen_ink(w, measure_px_per_unit, &why);
    if (!why.empty())
        say("the picture: " + why);
    {
        std::size_t k = 0;
        for (int n : stroke_lengths) {
            strokes.emplace_back();
            strokes_px.emplace_back();
            for (int i = 0; i < n; ++i, ++k) {
                strokes.back().push_back(at[k]);
                strokes_px.back().push_back(ink.to_px(at[k]));
            }
        }
    }

    // Inside the ink by a tenth of the local stroke width, measured on a fine raster.
    {
        std::string fine_why;
        ink_depth depth = measure_depth(render_screen_ink(w, fine_px_per_unit, &fine_why));
        std::string off;
        for (std::size_t k = 0; k < at.size(); ++k) {
            float d = depth.at(at[k]);
            float width = depth.stroke_width(at[k], width_around);
            // The half pixel allowed here is the raster's own uncertainty about where an edge
            // lies. For a stroke 0.8 wide, a dot must lie 0.08 deep, less that half pixel.
            if (d >= inside_share * width - 0.5f / fine_px_per_unit) {
                ++m.dots_on_ink;
                continue;
            }
            off += (off.empty() ? "" : ", ") + std::to_string(k + 1) + " (" + fixed(d, 2) + " of " + fixed(width, 2) + ")";
        }
        if (!off.empty())
            say("dots not inside the ink by a tenth of the stroke width (depth of width): " + off);
    }
    // Lengths in world units are turned into pixels of this picture: at 40 pixels a unit, spurs
    // count up to 32 pixels and the path's reach is 12.
    auto line = centre_line(ink.ink, static_cast<int>(spur_length * measure_px_per_unit));
    m.centre_line_share = share_near_path(line, ink.ink.w, ink.ink.h, strokes_px, centre_reach * measure_px_per_unit);
    if (m.centre_line_share < min_centre_line_share)
        say("the dots' path passes near only " + fixed(100 * m.centre_line_share, 1) + " % of the centre line");
    // A stroke with a dot on every corner is judged piece by piece.
    std::vector<std::vector<vec2>> pieces;
    glyph_box box = box_of_screen(w);
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        pieces.emplace_back();
        for (auto d : strokes[s]) {
            pieces.back().push_back(d);
            bool on_corner = false;
            if (authored && s < authored->strokes.size() && authored->strokes[s].corner_dots)
                for (const auto& wp : authored->strokes[s].points)
                    on_corner = on_corner || (wp.corner && dist(box.to_world(wp.at), d) < 0.01f);
            // A corner dot ends one piece and begins the next, so the gaps on its two sides are
            // not compared. Seven dots with a corner on the fourth are judged as dots 1 to 4 and 4
            // to 7.
            if (on_corner)
                pieces.push_back({d});
        }
    }
    m.spacing_ratio = spacing_ratio(pieces);
    if (m.spacing_ratio > max_spacing_ratio)
        say("uneven spacing along a stroke: largest gap " + fixed(m.spacing_ratio, 2) + " times the smallest");

    // A stroke whose dot count the preview cuts leave free has no long empty stretch.
    {
        std::vector<bool> fixed_count;
        std::vector<int> ends = e.stroke_ends;
        // Zero and the last dot count as cuts, so the first stroke's start and the last stroke's
        // end are covered. With a cut at 5 and strokes of 5, 4 and 3 dots, the first is fixed, as
        // 0 and 5 are both cuts; the other two are free, since 9 is not.
        ends.push_back(0);
        ends.push_back(m.dots);
        auto cut = [&](int k) { return std::find(ends.begin(), ends.end(), k) != ends.end(); };
        int first = 1;
        for (int n : stroke_lengths) {
            fixed_count.push_back(cut(first - 1) && cut(first + n - 1));
            first += n;
        }
        m.gap_over_median = largest_gap_over_median(strokes, fixed_count);
        if (m.gap_over_median > max_gap_over_median)
            say("a long empty stretch: a gap " + fixed(m.gap_over_median, 2) + " times the glyph's median gap");
    }

    // The drawn dot size and the touch areas, as the screen has them.
    float dot_size = 0.5f;
    std::vector<float> radii;
    for (auto* d : dots) {
        auto* sprite = d->get<sprite_renderer>();
        auto* collider = d->get<touch_collider>();
        if (sprite)
            dot_size = sprite->size.x;
        // A dot without a collider counts as an area of radius 0, so it stays in step with the dot
        // positions and shows up in the touch findings.
        radii.push_back(collider ? collider->radius : 0.0f);
    }
    // Starts from the full touch diameter of 0.9, so that is the most this can report, also for a
    // glyph of one dot.
    m.least_touch = 2 * touch_radius;
    for (std::size_t k = 1; k < radii.size(); ++k)
        m.least_touch = std::min(m.least_touch, 2 * radii[k]);

    // A stroke's first and last dot show beside the dots lit before them.
    {
        std::string under;
        auto check = [&](std::size_t k) {
            // For dots half a unit wide the limit is 0.245, just below the 0.25 the layout keeps
            // clear, so rounding does not turn a correctly moved dot into a breach. The first
            // earlier dot found is enough to report.
            for (std::size_t j = 0; j < k; ++j)
                if (dist(at[k], at[j]) < dot_size / 2 - 0.005f) {
                    under += (under.empty() ? "" : ", ") + std::to_string(k + 1) + " under " + std::to_string(j + 1);
                    return;
                }
        };
        std::size_t k = 0;
        for (int n : stroke_lengths) {
            check(k);
            if (n > 1)
                check(k + static_cast<std::size_t>(n) - 1);
            k += static_cast<std::size_t>(n);
        }
        if (!under.empty())
            say("a stroke starts or ends under an earlier dot, so its preview cannot be seen: " + under);
    }

    for (const auto& f : touch_order_faults(at, radii, stroke_lengths))
        say("touch areas: " + f);

    // Closed strokes end near their first dot; a shape's outline ends where an earlier stroke starts or ends.
    if (authored) {
        std::vector<float> gaps;
        for (const auto& st : strokes)
            for (std::size_t i = 1; i < st.size(); ++i)
                gaps.push_back(dist(st[i - 1], st[i]));
        std::sort(gaps.begin(), gaps.end());
        float median = gaps.empty() ? 0 : gaps[gaps.size() / 2];
        for (std::size_t s = 0; s < strokes.size() && s < authored->strokes.size(); ++s) {
            const auto& st = strokes[s];
            if (authored->strokes[s].closed && st.size() > 2 && dist(st.back(), st.front()) > closing_share * median)
                say("closed stroke " + std::to_string(s + 1) + " stops " + fixed(dist(st.back(), st.front()), 2) +
                    " short of its first dot");
        }
        if (is_shape(row) && strokes.size() > 1) {
            float best = dist(at.back(), at.front());
            // The outline may close on either end of an earlier stroke, not just on dot 1, so the
            // nearest of these counts. With a median gap of 0.8 it may stop up to 0.6 away.
            for (std::size_t s = 0; s + 1 < strokes.size(); ++s)
                best = std::min({best, dist(at.back(), strokes[s].front()), dist(at.back(), strokes[s].back())});
            if (best > closing_share * median)
                say("the outline stops " + fixed(best, 2) + " short of closing");
        }
    }

    // Trace in writing order, one press per stroke, and watch which dots are
    // shown and touchable together after every frame.
    auto stroke = stroke_of_dots(stroke_lengths, m.dots);
    std::set<std::pair<int, int>> seen;
    auto watch = [&] {
        std::vector<int> live;
        for (std::size_t k = 0; k < dots.size(); ++k) {
            entity* d = dots[k];
            auto* sprite = d->get<sprite_renderer>();
            auto* collider = d->get<touch_collider>();
            // A dot counts as previewed while it is partly transparent and can be touched. Full
            // opacity is left out because it marks a lit dot, as the count after the trace relies
            // on.
            if (d->active_in_hierarchy() && sprite && sprite->enabled && sprite->tint.a > 0 && sprite->tint.a < 255 &&
                collider && collider->enabled)
                live.push_back(static_cast<int>(k));
        }
        for (std::size_t i = 0; i < live.size(); ++i)
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                auto a = static_cast<std::size_t>(live[i]);
                auto b = static_cast<std::size_t>(live[j]);
                float d = dist(at[a], at[b]);
                bool corner = b == a + 1 && stroke[a] != stroke[b];
                // The pair goes into `seen` as the last condition, so just the overlapping pairs
                // are remembered and each is reported once however many frames it lasts.
                // Neighbours across a stroke's end are excused, since strokes may meet there.
                if (d < dot_size - 0.005f && !corner && seen.insert({live[i], live[j]}).second)
                    m.overlaps.push_back(std::to_string(a + 1) + "-" + std::to_string(b + 1) + " " + fixed(d, 2));
            }
    };
    auto frame = [&](pointer_event kind, vec2 p) {
        frame_input in;
        in.pointer.push_back({kind, w.view().world_to_screen(p)});
        w.step(in);
        watch();
    };
    // The preview shown before the first press is looked at too; later looks follow a frame.
    watch();
    std::size_t k = 0;
    for (int n : stroke_lengths) {
        for (int i = 0; i < n; ++i, ++k)
            frame(i == 0 ? pointer_event::down : pointer_event::move, at[k]);
        // By now k has moved on to the next stroke's first dot, so the release is at k - 1, the
        // last dot touched. Strokes of 3 and 2 dots take 4 and 3 frames.
        frame(pointer_event::up, at[k - 1]);
    }
    // Frames without input pass before the result is read, so that a change which takes a few
    // frames after the last release still counts.
    for (int i = 0; i < 40; ++i)
        w.step({});
    int lit = 0;
    for (auto* d : dots)
        if (auto* sprite = d->get<sprite_renderer>(); sprite && sprite->tint.a == 255)
            ++lit;
    entity* effects = w.entities().find_path("Effects");
    m.traced = lit == m.dots && effects && effects->active_self();
    if (!m.traced)
        say("tracing in order lit " + std::to_string(lit) + " of " + std::to_string(m.dots) + " dots" +
            (effects && effects->active_self() ? "" : " and the completion effect did not start"));
    if (!m.overlaps.empty()) {
        std::string list;
        for (const auto& o : m.overlaps)
            list += (list.empty() ? "" : ", ") + o;
        say("previewed dots drawn over each other: " + list);
    }
    return m;
}

}
