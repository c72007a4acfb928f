/*
 * Writes the state of a world as one JSON object without changing the world. Each entity becomes
 * an object of its own, and entities refer to their parents by path, so the list is flat and the
 * tree can be rebuilt from it.
 */
#include "platform/engine/dump.h"

#include "platform/engine/builtins.h"
#include "platform/engine/field_json.h"
#include "platform/engine/world.h"

namespace bram {

using json = nlohmann::json;

namespace {

json entity_json(const world& w, const entity& e)
{
    json j;
    j["path"] = w.path_of(e);
    j["name"] = e.name();
    j["tag"] = e.tag();
    j["active_self"] = e.active_self();
    j["active"] = e.active_in_hierarchy();
    vec3 p = e.world_position();
    j["position"] = {p.x, p.y, p.z};
    j["parent"] = e.parent() ? json(w.path_of(*e.parent())) : json(nullptr);
    // A missing collider or tint is written as null, so both keys are there for every entity.
    if (auto* c = e.get<touch_collider>()) {
        float b[4];
        c->bounds(b);
        j["collider"] = {{"shape", c->shape}, {"bounds", {b[0], b[1], b[2], b[3]}}, {"enabled", c->enabled}};
    } else {
        j["collider"] = nullptr;
    }
    if (auto* s = e.get<sprite_renderer>())
        j["tint"] = {s->tint.r, s->tint.g, s->tint.b, s->tint.a};
    else
        j["tint"] = nullptr;
    json comps = json::array();
    for (const auto& c : e.components())
        comps.push_back({{"class", c->class_name()}, {"fields", fields_to_json(*c, w)}});
    j["components"] = std::move(comps);
    return j;
}

}

json dump_world(const world& w)
{
    json out;
    out["format"] = 1;
    out["screen"] = w.current_screen();
    out["frame"] = w.frame();
    out["time"] = w.time();
    out["viewport"] = {w.viewport().x, w.viewport().y};
    json entities = json::array();
    // The entities come in draw order, not tree order.
    for (const auto* e : w.draw_order())
        entities.push_back(entity_json(w, *e));
    out["entities"] = std::move(entities);
    // Starts as an empty object so that a world without preferences gives {} and not null.
    json prefs = json::object();
    for (const auto& [k, v] : w.const_prefs().all())
        prefs[k] = v;
    out["prefs"] = std::move(prefs);
    out["log"] = w.const_log().lines();
    json calls = json::array();
    // Holds only the latest calls, since the world drops the oldest beyond its limit.
    for (const auto& c : w.calls())
        calls.push_back({{"kind", c.kind}, {"detail", c.detail}});
    out["calls"] = std::move(calls);
    out["sounds_started"] = w.sounds_started_total();
    out["quit"] = w.quit_requested();
    return out;
}

}
