#include "look/damage.h"
#include "look/hash_mix.h"

#include "engine/builtins.h"
#include "engine/world.h"
#include "look/cues.h"
#include "look/pictures.h"
#include "look/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace bram::look {

namespace {

// Room around what an entity is known to draw: anti-aliased edges, a
// pressed button's give, and for dots whatever is drawn around them.
constexpr float edge_px = 3;
constexpr float sprite_room = 1.15f;
constexpr float dot_room = 2.0f;
// A pulsing dot's own picture at its largest (it grows by up to 12 %), with its white base.
constexpr float pulse_room = 1.2f;

struct box {
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
    void add(float x, float y, float half)
    {
        x0 = std::min(x0, x - half);
        y0 = std::min(y0, y - half);
        x1 = std::max(x1, x + half);
        y1 = std::max(y1, y + half);
    }
    void add(const box& b)
    {
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
    }
    bool empty() const { return x1 < x0; }
    pixel_rect pixels() const
    {
        if (empty())
            return {};
        return {static_cast<int>(std::floor(x0 - edge_px)), static_cast<int>(std::floor(y0 - edge_px)),
            static_cast<int>(std::ceil(x1 + edge_px)), static_cast<int>(std::ceil(y1 + edge_px))};
    }
};

pixel_rect join(pixel_rect a, pixel_rect b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool near(pixel_rect a, pixel_rect b, int gap)
{
    return a.x0 <= b.x1 + gap && b.x0 <= a.x1 + gap && a.y0 <= b.y1 + gap && b.y0 <= a.y1 + gap;
}

// A world point in pixels from the window's top left.
vec2 pixels_of(const world& w, float x, float y)
{
    vec2 s = w.view().world_to_screen({x, y});
    return {s.x, w.view().viewport().y - s.y};
}

// The kinds whose entities are compared at every update; an entity with a
// line and none of these is one of update_line's.
constexpr std::uint32_t compared_kinds = kind_bit(component_kind::sprite) | kind_bit(component_kind::mesh)
    | kind_bit(component_kind::cue_mark) | kind_bit(component_kind::cue);

}

std::vector<pixel_rect> merge_rects(std::vector<pixel_rect> rects, std::size_t most)
{
    std::erase_if(rects, [](const pixel_rect& r) { return r.empty(); });
    // Touching or overlapping rectangles become one, until none touch.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (near(rects[i], rects[j], 8)) {
                    rects[i] = join(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    --j;
                }
    }
    while (rects.size() > std::max<std::size_t>(most, 1)) {
        std::size_t bi = 0, bj = 1;
        long long best = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                long long extra = join(rects[i], rects[j]).area() - rects[i].area() - rects[j].area();
                if (extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        rects[bi] = join(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return rects;
}

void damage_tracker::add(pixel_rect r, bool pulse)
{
    if (r.empty())
        return;
    m_pending.push_back(r);
    if (!pulse)
        m_steady_change = true;
}

bool damage_tracker::update(const world& w, const particle_system& fx, const pulse_clock& clock, bool exact_pulse)
{
    ++m_pass;
    m_steady_change = false;
    const std::size_t pending_before = m_pending.size();
    const vec2 vp = w.view().viewport();
    const int width = static_cast<int>(vp.x), height = static_cast<int>(vp.y);
    if (width != m_width || height != m_height)
        m_full = true;
    m_width = width;
    m_height = height;
    const float ppu = w.view().world_to_screen({1, 0}).x - w.view().world_to_screen({0, 0}).x;
    auto to_px = [&](float x, float y) { return pixels_of(w, x, y); };
    const double time = w.time();
    const std::uint64_t pulse_step = exact_pulse ? mix(0, clock.phase_time(time)) : clock.step(time);
    const entity_store& store = w.entities();
    // Lines are looked at again only when reached for change, unless the
    // layout or the view changed since the last update.
    const std::uint64_t view = mix(mix(mix(mix_start, vp), to_px(0, 0)), ppu);
    m_reached.clear();
    const bool known = store.lines_reached_since(m_reached_mark, m_reached);
    const bool every_line = !known || store.layout_changes() != m_layout || view != m_view;
    m_layout = store.layout_changes();
    m_view = view;

    entity_id before = 0;
    m_whole.clear();
    for (const entity* e : store.with_any(compared_kinds)) {
        if (!e->active_in_hierarchy())
            continue;
        const vec3 pos = e->world_position();
        const vec2 at = to_px(pos.x, pos.y);
        std::uint64_t sig = mix(mix(mix_start, before), pos);
        box bounds;
        box pulse_bounds; // a previewed dot's picture: all that a step of its pulse changes
        const line_renderer* grown = nullptr;
        bool draws = false;
        bool whole = false;
        bool pulsing = false;
        for (const auto& c : e->components()) {
            // The engine's drawing components are leaf classes: comparing types is cheaper than casting.
            const component& held = *c;
            const std::type_info& type = typeid(held);
            if (type == typeid(sprite_renderer)) {
                auto* s = static_cast<const sprite_renderer*>(c.get());
                sig = mix(mix(mix(mix(mix(mix(sig, s->picture.kind), s->picture.arg), s->tint), s->size), s->enabled),
                    's');
                if (!s->enabled || s->picture.empty())
                    continue;
                draws = true;
                float half_x = std::fabs(s->size.x) * sprite_room / 2;
                float half_y = std::fabs(s->size.y) * sprite_room / 2;
                if (s->picture.kind == picture_kind::dot) {
                    // A dot may carry the next-move cue, which reaches beyond the dot.
                    const float reach = cue_reach(std::fabs(s->size.x));
                    half_x = std::max(std::fabs(s->size.x) * dot_room / 2, reach);
                    half_y = std::max(std::fabs(s->size.y) * dot_room / 2, reach);
                    if (dot_look_for(s->tint.a) == dot_look::previewed) {
                        whole = true;
                        const float px = std::fabs(s->size.x) * pulse_room / 2 * ppu;
                        const float py = std::fabs(s->size.y) * pulse_room / 2 * ppu;
                        pulse_bounds.add(at.x - px, at.y - py, 0);
                        pulse_bounds.add(at.x + px, at.y + py, 0);
                    }
                }
                bounds.add(at.x - half_x * ppu, at.y, 0);
                bounds.add(at.x + half_x * ppu, at.y, 0);
                bounds.add(at.x, at.y - half_y * ppu, 0);
                bounds.add(at.x, at.y + half_y * ppu, 0);
            } else if (type == typeid(mesh_renderer)) {
                auto* m = static_cast<const mesh_renderer*>(c.get());
                sig = mix(mix(mix(mix(sig, m->text), m->height), m->enabled), 'm');
                if (!m->enabled || m->text.empty() || m->height <= 0)
                    continue;
                draws = true;
                // The line's width is not known before it is set; a glyph is rarely wider than its em.
                const float em = m->height * ppu;
                const float half_w = em * (0.75f * static_cast<float>(code_points(m->text)) + 1);
                bounds.add(at.x - half_w, at.y - em, 0);
                bounds.add(at.x + half_w, at.y + em, 0);
            } else if (type == typeid(line_renderer)) {
                auto* l = static_cast<const line_renderer*>(c.get());
                sig = mix(mix(mix(mix(mix(sig, l->material), l->enabled), l->world_space), l->start_color), l->end_color);
                sig = mix(mix(mix(sig, l->start_width), l->end_width), 'l');
                if (!l->enabled || l->positions.empty())
                    continue;
                draws = true;
                grown = l;
            } else if (type == typeid(cue_mark)) {
                // Drawn as the cue's ring and arrow round the entity's place.
                auto* m = static_cast<const cue_mark*>(c.get());
                sig = mix(mix(mix(sig, m->way), m->size), 'c');
                draws = true;
                const float reach = cue_reach(m->size) * ppu;
                bounds.add(at.x - reach, at.y - reach, 0);
                bounds.add(at.x + reach, at.y + reach, 0);
            } else if (type == typeid(button)) {
                sig = mix(sig, static_cast<const button*>(c.get())->label);
            } else if (type == typeid(pulse)) {
                // A pulsing button swells a tenth past its picture, step by step as the dots do.
                if (static_cast<const pulse*>(c.get())->on) {
                    sig = mix(sig, 'p');
                    whole = true;
                    pulsing = true;
                }
            } else if (type == typeid(move_cue)) {
                // The cue is drawn round its dot, hopping while it bounces.
                auto* cue = static_cast<const move_cue*>(c.get());
                const entity* dot = w.entities().resolve(cue->dot);
                const auto* ds = dot ? dot->get<sprite_renderer>() : nullptr;
                sig = mix(mix(mix(mix(sig, dot ? dot->id() : 0), cue->way), cue->bounce), 'c');
                if (!ds || !dot->active_in_hierarchy())
                    continue;
                draws = true;
                if (cue->bounce > 0)
                    whole = true;
                const vec3 dp = dot->world_position();
                const vec2 dat = to_px(dp.x, dp.y);
                const float size = std::max(std::fabs(ds->size.x), std::fabs(ds->size.y));
                const float reach = (cue_reach(size) + bounce_lift_most(size)) * ppu;
                bounds.add(dat.x - reach, dat.y - reach, 0);
                bounds.add(dat.x + reach, dat.y + reach, 0);
            }
        }
        if (!draws)
            continue;
        if (pulsing) {
            const pixel_rect r = bounds.pixels();
            const float grow_x = static_cast<float>(r.x1 - r.x0) * 0.06f + 1;
            const float grow_y = static_cast<float>(r.y1 - r.y0) * 0.06f + 1;
            bounds.add(static_cast<float>(r.x0) - grow_x, static_cast<float>(r.y0) - grow_y, 0);
            bounds.add(static_cast<float>(r.x1) + grow_x, static_cast<float>(r.y1) + grow_y, 0);
        }
        before = e->id();
        auto [it, fresh] = m_last.try_emplace(e->id());
        drawn& d = it->second;
        d.seen = m_pass;
        if (grown) {
            line_damage(d, fresh, sig, *grown, pos, w, ppu);
            continue;
        }
        pixel_rect r = bounds.pixels();
        // A previewed dot's step changes its own picture only; anything else that steps with the pulse, all of it.
        const pixel_rect stepped = pulse_bounds.empty() ? r : pulse_bounds.pixels();
        const std::uint64_t step = whole ? pulse_step : 0;
        if (whole)
            m_whole.push_back(stepped);
        if (fresh || d.signature != sig || d.pulse != step) {
            const bool pulse_only = !fresh && d.signature == sig;
            // A step of the pulse changes the dot's picture only, in the same place (the place is in the signature).
            if (pulse_only) {
                add(stepped, true);
            } else {
                if (!fresh)
                    add(d.rect);
                add(r);
            }
            d.signature = sig;
            d.pulse = step;
            d.rect = r;
        }
    }
    if (every_line) {
        m_local_lines.clear();
        for (const entity* e : store.with(component_kind::line))
            if (!(e->kinds() & compared_kinds))
                update_line(*e, w, ppu);
    } else {
        m_reached.insert(m_reached.end(), m_local_lines.begin(), m_local_lines.end());
        std::sort(m_reached.begin(), m_reached.end());
        m_reached.erase(std::unique(m_reached.begin(), m_reached.end()), m_reached.end());
        // The layout is as it was, so every entity reached is still there with the same kinds.
        for (entity_id id : m_reached)
            if (const entity* e = store.resolve({id}); e && !(e->kinds() & compared_kinds))
                update_line(*e, w, ppu);
    }
    // What is no longer drawn leaves its rectangle to be drawn over.
    auto sweep = [this](std::unordered_map<entity_id, drawn>& records) {
        for (auto it = records.begin(); it != records.end();) {
            if (it->second.seen != m_pass) {
                add(it->second.rect);
                it = records.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(m_last);
    if (every_line)
        sweep(m_lines);
    // Particles move every frame: where they were and where they are.
    box now;
    for (const particle& p : fx.particles()) {
        vec2 q = to_px(p.position.x, p.position.y);
        now.add(q.x, q.y, p.size * ppu);
    }
    pixel_rect particles = now.pixels();
    add(m_particles);
    add(particles);
    m_particles = particles;

    return m_full || m_pending.size() > pending_before;
}

void damage_tracker::update_line(const entity& e, const world& w, float ppu)
{
    std::uint64_t sig = mix_start;
    const line_renderer* grown = nullptr;
    if (e.active_in_hierarchy())
        for (const auto& c : e.components()) {
            const component& held = *c;
            const std::type_info& type = typeid(held);
            if (type == typeid(line_renderer)) {
                auto* l = static_cast<const line_renderer*>(c.get());
                sig = mix(mix(mix(mix(mix(sig, l->material), l->enabled), l->world_space), l->start_color), l->end_color);
                sig = mix(mix(mix(sig, l->start_width), l->end_width), 'l');
                if (l->enabled && !l->positions.empty())
                    grown = l;
            } else if (type == typeid(button)) {
                sig = mix(sig, static_cast<const button*>(c.get())->label);
            } else if (type == typeid(pulse)) {
                if (static_cast<const pulse*>(c.get())->on)
                    sig = mix(sig, 'p');
            }
        }
    if (!grown) {
        if (auto it = m_lines.find(e.id()); it != m_lines.end()) {
            add(it->second.rect);
            m_lines.erase(it);
        }
        return;
    }
    // A line in world space is drawn wherever its entity is; one that is not
    // moves with it, and its entity's place is not tracked, so it is looked at every time.
    const vec3 pos = e.world_position();
    if (!grown->world_space) {
        sig = mix(sig, pos);
        if (std::find(m_local_lines.begin(), m_local_lines.end(), e.id()) == m_local_lines.end())
            m_local_lines.push_back(e.id());
    }
    auto [it, fresh] = m_lines.try_emplace(e.id());
    it->second.seen = m_pass;
    line_damage(it->second, fresh, sig, *grown, pos, w, ppu);
}

void damage_tracker::line_damage(drawn& d, bool fresh, std::uint64_t sig, const line_renderer& l, vec3 pos, const world& w,
    float ppu)
{
    // A line's points are looked at only where they are new: one that
    // grew keeps its signature and adds the rectangle of its new part.
    const auto& p = l.positions;
    const float half = std::max(l.start_width, l.end_width) * ppu / 2 + 1;
    const vec3 off = l.world_space ? vec3{} : pos;
    const bool appended = !fresh && d.signature == sig && one_look(l) && p.size() >= d.points && d.points > 0 &&
        p[d.points - 1].x == d.last_point.x && p[d.points - 1].y == d.last_point.y;
    box part;
    for (std::size_t i = appended ? d.points - 1 : 0; i < p.size(); ++i) {
        vec2 q = pixels_of(w, p[i].x + off.x, p[i].y + off.y);
        part.add(q.x, q.y, half);
    }
    if (appended) {
        if (p.size() > d.points)
            add(part.pixels());
        d.rect = join(d.rect, part.pixels());
    } else {
        if (!fresh)
            add(d.rect);
        d.rect = part.pixels();
        add(d.rect);
    }
    d.signature = sig;
    d.points = p.size();
    d.last_point = p.back();
}

std::vector<pixel_rect> damage_tracker::take(bool& full)
{
    const pixel_rect screen{0, 0, m_width, m_height};
    std::vector<pixel_rect> merged = merge_rects(std::move(m_pending), 6);
    for (int round = 0; round < 4; ++round) {
        bool grew = false;
        for (const pixel_rect& p : m_whole)
            for (const pixel_rect& r : merged)
                if (near(p, r, 0) && !(r.x0 <= p.x0 && r.y0 <= p.y0 && r.x1 >= p.x1 && r.y1 >= p.y1)) {
                    merged.push_back(p);
                    grew = true;
                    break;
                }
        if (!grew)
            break;
        merged = merge_rects(std::move(merged), 6);
    }
    std::vector<pixel_rect> out;
    for (pixel_rect r : merged) {
        r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, m_width), std::min(r.y1, m_height)};
        if (!r.empty())
            out.push_back(r);
    }
    m_pending.clear();
    long long area = 0;
    for (const auto& r : out)
        area += r.area();
    // Most of the window changed: drawing it whole is as cheap and simpler.
    full = m_full || area * 10 > screen.area() * 6;
    m_full = false;
    if (full)
        out.assign(1, screen);
    return out;
}

bool one_look(const line_renderer& l)
{
    return l.start_width == l.end_width && l.start_color.r == l.end_color.r && l.start_color.g == l.end_color.g &&
        l.start_color.b == l.end_color.b && l.start_color.a == l.end_color.a;
}

}
