#include "tools/content/glyph_checks.h"

#include "core/letters_all.h"
#include "platform/engine/builtins.h"
#include "platform/engine/world.h"
#include "tools/content/screen_ink.h"
#include "tools/content/structure_check.h"
#include "tools/content/trace_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace bram::content {

namespace {

float dist(vec2 a, vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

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
    return total ? static_cast<double>(near) / static_cast<double>(total) : 0.0;
}

double spacing_ratio(const std::vector<std::vector<vec2>>& strokes)
{
    double worst = 1;
    for (const auto& s : strokes) {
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

bool overlap_allowed(int a, int b, const std::vector<int>& stroke_lengths)
{
    auto where = [&](int dot, int& stroke, bool& end) {
        int first = 1;
        for (std::size_t s = 0; s < stroke_lengths.size(); ++s) {
            int last = first + stroke_lengths[s] - 1;
            if (dot >= first && dot <= last) {
                stroke = static_cast<int>(s);
                end = dot == first || dot == last;
                return;
            }
            first = last + 1;
        }
        stroke = -1;
        end = false;
    };
    int sa = 0, sb = 0;
    bool ea = false, eb = false;
    where(a, sa, ea);
    where(b, sb, eb);
    return sa >= 0 && sb >= 0 && sa != sb && (ea || eb);
}

std::vector<entity*> trail_dots(const world& w)
{
    std::vector<entity*> out;
    entity* gm = w.find_path("Game_Manager");
    if (auto* trail = gm ? gm->get<letters_All>() : nullptr)
        for (const auto& h : trail->all)
            if (entity* d = w.resolve(h))
                out.push_back(d);
    return out;
}

std::string dots_off_their_geometry(const world& w, const std::vector<vec2>& expected)
{
    entity* gm = w.find_path("Game_Manager");
    auto* trail = gm ? gm->get<letters_All>() : nullptr;
    if (!trail)
        return "no trail";
    if (trail->all.size() != expected.size())
        return "the trail holds " + std::to_string(trail->all.size()) + " dots, the geometry " + std::to_string(expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        entity* d = w.resolve(trail->all[k]);
        if (!d)
            return "dot " + std::to_string(k + 1) + " is missing";
        vec3 p = d->world_position();
        if (dist({p.x, p.y}, expected[k]) > 0.01f)
            return "dot " + std::to_string(k + 1) + " is not where the geometry puts it";
    }
    return "";
}

glyph_measure measure_glyph_screen(world& w, const glyph_row& row, const glyph_expectations& e,
    const std::vector<int>& stroke_lengths)
{
    glyph_measure m;
    m.structure = check_glyph_screen(w, row, e);
    m.breaches = m.structure;
    std::string screen(row.screen);
    auto say = [&](const std::string& what) { m.breaches.push_back(screen + ": " + what); };

    entity* gm = w.find_path("Game_Manager");
    auto* trail = gm ? gm->get<letters_All>() : nullptr;
    if (!trail)
        return m;
    std::vector<entity*> dots = trail_dots(w);
    m.dots = static_cast<int>(dots.size());
    int in_strokes = 0;
    for (int n : stroke_lengths)
        in_strokes += n;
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

    for (std::size_t k = 0; k < at.size(); ++k) {
        if (ink.at(at[k]) >= 128)
            ++m.dots_on_ink;
    }
    if (m.dots_on_ink < m.dots) {
        std::string off;
        for (std::size_t k = 0; k < at.size(); ++k)
            if (ink.at(at[k]) < 128)
                off += (off.empty() ? "" : ", ") + std::to_string(k + 1);
        say("dots off the ink: " + off);
    }
    auto line = centre_line(ink.ink, static_cast<int>(spur_length * measure_px_per_unit));
    m.centre_line_share = share_near_path(line, ink.ink.w, ink.ink.h, strokes_px, dot_radius * measure_px_per_unit);
    if (m.centre_line_share < min_centre_line_share)
        say("the dots' path passes near only " + fixed(100 * m.centre_line_share, 1) + " % of the centre line");
    m.spacing_ratio = spacing_ratio(strokes);
    if (m.spacing_ratio > max_spacing_ratio)
        say("uneven spacing along a stroke: largest gap " + fixed(m.spacing_ratio, 2) + " times the smallest");

    // Trace in writing order, one press per stroke, and watch which dots are
    // shown and touchable together after every frame.
    std::set<std::pair<int, int>> seen;
    auto watch = [&] {
        std::vector<int> live;
        for (std::size_t k = 0; k < dots.size(); ++k) {
            entity* d = dots[k];
            auto* sprite = d->get<sprite_renderer>();
            auto* collider = d->get<touch_collider>();
            if (d->active_in_hierarchy() && sprite && sprite->enabled && sprite->tint.a > 0 && collider && collider->enabled)
                live.push_back(static_cast<int>(k));
        }
        for (std::size_t i = 0; i < live.size(); ++i)
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                int a = live[i];
                int b = live[j];
                float d = dist(at[static_cast<std::size_t>(a)], at[static_cast<std::size_t>(b)]);
                if (d < 2 * dot_radius && !overlap_allowed(a + 1, b + 1, stroke_lengths) && seen.insert({a, b}).second)
                    m.overlaps.push_back(std::to_string(a + 1) + "-" + std::to_string(b + 1) + " " + fixed(d, 2));
            }
    };
    auto frame = [&](pointer_event kind, vec2 p) {
        frame_input in;
        in.pointer.push_back({kind, w.world_to_screen(p)});
        w.step(in);
        watch();
    };
    watch();
    std::size_t k = 0;
    for (int n : stroke_lengths) {
        for (int i = 0; i < n; ++i, ++k)
            frame(i == 0 ? pointer_event::down : pointer_event::move, at[k]);
        frame(pointer_event::up, at[k - 1]);
    }
    for (int i = 0; i < 40; ++i)
        w.step({});
    int lit = 0;
    for (auto* d : dots)
        if (auto* sprite = d->get<sprite_renderer>(); sprite && sprite->tint.a == 255)
            ++lit;
    entity* effects = w.find_path("Effects");
    m.traced = lit == m.dots && effects && effects->active_self();
    if (!m.traced)
        say("tracing in order lit " + std::to_string(lit) + " of " + std::to_string(m.dots) + " dots" +
            (effects && effects->active_self() ? "" : " and the completion effect did not start"));
    if (!m.overlaps.empty()) {
        std::string list;
        for (const auto& o : m.overlaps)
            list += (list.empty() ? "" : ", ") + o;
        say("dots overlap while both are shown and touchable: " + list);
    }
    return m;
}

}
