#include "look/cues.h"

#include "engine/builtins.h"
#include "engine/dot_tints.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace bram::look {

namespace {

// The ring's picture is 1.6 measures across; its band runs from 0.536 to
// 0.744 measures out from the centre (paint_cue).
constexpr float ring_outer = 0.744f;
constexpr float ring_inner = 0.536f;
// The arrow's picture is 1.1 measures across at full size; its ink lies
// within 0.45 of its side from its centre along it and 0.38 across.
constexpr float arrow_side = 1.1f;
constexpr float arrow_along = 0.45f;
constexpr float arrow_across = 0.38f;
// How far a previewed dot's centre must stay outside the ring and the arrow,
// their soft edges and white outlines included.
constexpr float clearance = 0.06f;

bool is_previewed(const sprite_renderer& s)
{
    return s.tint.a != 0 && s.tint.a != 255;
}

struct arrow_place {
    point at;
    float side;
};

bool arrow_covers(const arrow_place& a, point way, point p)
{
    const point d = p - a.at;
    const float along = d.x * way.x + d.y * way.y;
    const float across = -d.x * way.y + d.y * way.x;
    return std::fabs(along) <= a.side * arrow_along + clearance && std::fabs(across) <= a.side * arrow_across + clearance;
}

// Ahead of the ring at full size, then smaller, then beside the dot (where
// a straight stroke's dots are not), then smaller there.
std::optional<arrow_place> fit_arrow(point at, point way, float units, float ring, const std::vector<point>& previews)
{
    const point side{-way.y, way.x};
    for (float across : {0.0f, 1.0f, -1.0f})
        for (float scale : {1.0f, 0.8f, 0.65f}) {
            const float s = arrow_side * units * scale;
            const float ahead = across == 0 ? ring * ring_outer + s * arrow_along + 0.04f : 0.2f * units;
            const float beside = across * (ring * ring_outer + s * arrow_across + 0.04f);
            const arrow_place a{at + way * ahead + side * beside, s};
            bool clear = true;
            for (point p : previews)
                clear = clear && !arrow_covers(a, way, p);
            if (clear)
                return a;
        }
    return std::nullopt;
}

}

float cue_units(float dot_size)
{
    return std::max(dot_size, 0.45f);
}

float cue_reach(float dot_size)
{
    // The arrow beside the dot reaches furthest: 1.1 measures out and 0.55 along.
    return 2.1f * cue_units(dot_size);
}

float bounce_lift_most(float dot_size) { return 0.6f * cue_units(dot_size); }

float bounce_lift(float bounce, float dot_size)
{
    if (bounce <= 0)
        return 0;
    // Three hops that shrink as the bounce runs out.
    const float fade = std::min(1.0f, bounce / 0.6f);
    return bounce_lift_most(dot_size) * fade * std::fabs(std::sin(bounce * 2.5f * 2 * std::numbers::pi_v<float>));
}

namespace {

// The dots previewed now, where the cue must leave their centres uncovered.
std::vector<point> previewed_dots(const world& w)
{
    std::vector<point> out;
    for (const entity* d : w.entities().with(component_kind::sprite)) {
        const auto* s = d->get<sprite_renderer>();
        if (s && s->enabled && s->picture.kind == picture_kind::dot && is_previewed(*s) && d->active_in_hierarchy()) {
            const vec3 p = d->world_position();
            out.push_back({p.x, p.y});
        }
    }
    return out;
}

// A cue at `at` for a dot of `dot_size`, its arrow along `way` (zero: none),
// sized and placed clear of the previewed dots' centres.
next_cue cue_at(point at, float dot_size, vec2 way_given, const std::vector<point>& previews)
{
    next_cue cue;
    cue.at = at;
    cue.dot_size = dot_size;
    const float units = cue_units(dot_size);
    // The ring keeps its band off the previewed dots' centres: smaller, or
    // where that would bring it onto the dot itself, larger, round them.
    const float least_ring = (dot_size * 0.5f + clearance) / ring_inner;
    cue.ring = units;
    for (int round = 0; round < 3; ++round)
        for (point q : previews) {
            const float d = length(q - at);
            if (d < 1e-3f || d < cue.ring * ring_inner - clearance || d > cue.ring * ring_outer + clearance)
                continue;
            const float smaller = (d - clearance) / ring_outer - 1e-4f;
            cue.ring = smaller >= least_ring ? smaller : (d + clearance) / ring_inner + 1e-4f;
        }
    const float way_len = std::hypot(way_given.x, way_given.y);
    if (way_len < 1e-3f)
        return cue;
    const point way{way_given.x / way_len, way_given.y / way_len};
    std::vector<point> others;
    for (point q : previews)
        if (length(q - at) >= 1e-3f)
            others.push_back(q);
    if (auto a = fit_arrow(at, way, units, cue.ring, others)) {
        cue.has_way = true;
        cue.way = way;
        cue.arrow_at = a->at;
        cue.arrow_side = a->side;
    }
    return cue;
}

}

std::vector<next_cue> next_cues(const world& w)
{
    std::vector<next_cue> out;
    const std::vector<point> previews = previewed_dots(w);
    for (const entity* e : w.entities().with(component_kind::cue)) {
        const auto* c = e->get<move_cue>();
        if (!c || !e->active_in_hierarchy())
            continue;
        const entity* dot = w.entities().resolve(c->dot);
        const auto* s = dot ? dot->get<sprite_renderer>() : nullptr;
        if (!s || !dot->active_in_hierarchy() || !s->enabled || s->tint.a == 0)
            continue;
        const vec3 p = dot->world_position();
        next_cue cue = cue_at({p.x, p.y}, std::max(std::fabs(s->size.x), std::fabs(s->size.y)), c->way, previews);
        cue.dot = dot->id();
        cue.bounce = c->bounce;
        out.push_back(cue);
    }
    // Marked stroke starts: the same ring and arrow, where the screen puts them.
    for (const entity* e : w.entities().with(component_kind::cue_mark)) {
        const auto* mark = e->get<cue_mark>();
        if (!mark || !e->active_in_hierarchy())
            continue;
        const vec3 p = e->world_position();
        out.push_back(cue_at({p.x, p.y}, mark->size, mark->way, previews));
    }
    return out;
}

}
