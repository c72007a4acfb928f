#include "look/cues.h"

#include "engine/builtins.h"
#include "engine/dot_tints.h"
#include "engine/world.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace bram::look {

namespace {

constexpr std::uint8_t first_preview_alpha = dot_preview_alphas[0];

// The dot number: the piece of the name between the first underscore and the next.
std::optional<int> dot_number(const std::string& name)
{
    auto first = name.find('_');
    if (first == std::string::npos)
        return std::nullopt;
    auto end = name.find('_', first + 1);
    const char* b = name.data() + first + 1;
    const char* e = end == std::string::npos ? name.data() + name.size() : name.data() + end;
    int n = 0;
    auto [ptr, ec] = std::from_chars(b, e, n);
    if (ec != std::errc{} || ptr != e || b == e)
        return std::nullopt;
    return n;
}

struct shown_dot {
    point at;
    float size = 0;
    std::uint8_t alpha = 0;
};

std::optional<point> unit_towards(point from, point to)
{
    point d = to - from;
    float len = length(d);
    if (len < 1e-3f)
        return std::nullopt;
    return point{d.x / len, d.y / len};
}

}

float cue_units(float dot_size)
{
    return std::max(dot_size, 0.45f);
}

float cue_reach(float dot_size)
{
    // The arrow's centre lies 1.25 measures out and its corners 0.78 further.
    return 2.1f * cue_units(dot_size);
}

std::vector<next_cue> next_cues(const world& w)
{
    std::map<int, shown_dot> dots;
    for (const entity* e : w.entities().draw_order()) {
        if (!e->active_in_hierarchy())
            continue;
        auto* s = e->get<sprite_renderer>();
        if (!s || !s->enabled || s->picture.kind != picture_kind::dot || s->tint.a == 0)
            continue;
        auto n = dot_number(e->name());
        if (!n)
            continue;
        vec3 p = e->world_position();
        dots[*n] = {{p.x, p.y}, std::max(std::fabs(s->size.x), std::fabs(s->size.y)), s->tint.a};
    }
    std::vector<next_cue> out;
    for (const auto& [n, d] : dots) {
        if (d.alpha != first_preview_alpha)
            continue;
        next_cue cue;
        cue.at = d.at;
        cue.dot_size = d.size;
        std::optional<point> way;
        if (auto after = dots.find(n + 1); after != dots.end() && after->second.alpha < 250)
            way = unit_towards(d.at, after->second.at);
        if (!way)
            if (auto before = dots.find(n - 1); before != dots.end())
                way = unit_towards(before->second.at, d.at);
        if (way) {
            cue.has_way = true;
            cue.way = *way;
        }
        out.push_back(cue);
    }
    // Marked stroke starts: the same ring and arrow, where the screen puts them.
    for (const entity* e : w.entities().draw_order()) {
        const auto* mark = e->get<cue_mark>();
        if (!mark || !e->active_in_hierarchy())
            continue;
        const vec3 p = e->world_position();
        next_cue cue;
        cue.at = {p.x, p.y};
        cue.dot_size = mark->size;
        if (auto way = unit_towards({0, 0}, {mark->way.x, mark->way.y})) {
            cue.has_way = true;
            cue.way = *way;
        }
        out.push_back(cue);
    }
    return out;
}

}
