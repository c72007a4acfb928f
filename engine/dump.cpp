/*
 * Turns a world into one JSON document, and that document into text. The paths of the entities are
 * worked out first in a single map, because entity records, parent links and fields that refer to
 * entities all draw on it. The entity records then follow in draw order, with world-wide state
 * such as preferences, log and calls set beside them.
 */
#include "engine/dump.h"

#include "engine/builtins.h"
#include "engine/field_json.h"
#include "engine/world.h"

#include <unordered_map>

namespace bram {

using json = nlohmann::json;

namespace {

using path_map = std::unordered_map<const entity*, std::string>;

// The paths of siblings, as world::path_of gives them, in one pass over them.
void name_siblings(const std::vector<entity*>& siblings, const std::string& prefix, path_map& paths)
{
    // The keys are views into the entities' own names, so they cost no copies and hold only while
    // the siblings live.
    std::unordered_map<std::string_view, int> total;
    for (const entity* s : siblings)
        ++total[s->name()];
    std::unordered_map<std::string_view, int> seen;
    for (const entity* s : siblings) {
        // An index is added only where a name repeats: under the prefix "x", siblings a, b, a
        // become x/a[0], x/b and x/a[1].
        std::string piece = s->name();
        if (total[s->name()] > 1)
            piece += "[" + std::to_string(seen[s->name()]++) + "]";
        paths[s] = prefix.empty() ? piece : prefix + "/" + piece;
    }
}

// Every entity's path, in time linear in the number of entities.
path_map all_paths(const world& w)
{
    // Roots are gathered from the draw order, which keeps them in sibling order, so their indexes
    // agree with path_of.
    path_map paths;
    std::vector<entity*> roots;
    for (entity* e : w.entities().draw_order())
        if (!e->parent())
            roots.push_back(e);
    name_siblings(roots, "", paths);
    // Draw order puts a parent before its children, so its path is known first.
    for (const entity* e : w.entities().draw_order())
        if (!e->children().empty())
            name_siblings(e->children(), paths[e], paths);
    return paths;
}

// Reads through a const entity, so dumping an entity with a line does not note it as reached.
json entity_json(const world& w, const entity& e, const path_map& paths, const entity_namer& namer)
{
    json j;
    // The lookup throws for an entity without a path, so the map must be built from the same draw
    // order as the entities dumped.
    j["path"] = paths.at(&e);
    j["name"] = e.name();
    j["tag"] = e.tag();
    j["active_self"] = e.active_self();
    j["active"] = e.active_in_hierarchy();
    vec3 p = e.world_position();
    j["position"] = {p.x, p.y, p.z};
    j["parent"] = e.parent() ? json(paths.at(e.parent())) : json(nullptr);
    if (auto* c = e.get<touch_collider>()) {
        float b[4];
        c->bounds(b);
        j["collider"] = {{"shape", std::string(field_word(c->shape))}, {"bounds", {b[0], b[1], b[2], b[3]}},
            {"enabled", c->enabled}};
    } else {
        j["collider"] = nullptr;
    }
    if (auto* s = e.get<sprite_renderer>())
        j["tint"] = {s->tint.r, s->tint.g, s->tint.b, s->tint.a};
    else
        j["tint"] = nullptr;
    json comps = json::array();
    for (const auto& c : e.components())
        comps.push_back({{"class", c->class_name()}, {"fields", fields_to_json(*c, w, &namer)}});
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
    out["viewport"] = {w.view().viewport().x, w.view().viewport().y};
    out["language"] = w.texts().language();
    json entities = json::array();
    const path_map paths = all_paths(w);
    const entity_namer namer = [&](const entity& e) {
        auto it = paths.find(&e);
        // The map holds what draw order listed; an entity outside it has its path computed on the
        // spot.
        return it == paths.end() ? w.entities().path_of(e) : it->second;
    };
    for (const auto* e : w.entities().draw_order())
        entities.push_back(entity_json(w, *e, paths, namer));
    out["entities"] = std::move(entities);
    json prefs = json::object();
    for (const auto& [k, v] : w.const_prefs().all())
        prefs[k] = v;
    out["prefs"] = std::move(prefs);
    out["log"] = w.const_log().lines();
    json calls = json::array();
    for (const auto& c : w.calls().kept())
        calls.push_back({{"kind", c.kind}, {"detail", c.detail}});
    out["calls"] = std::move(calls);
    out["calls_dropped"] = w.calls().dropped();
    out["sounds_started"] = w.calls().sounds_started_total();
    out["quit"] = w.quit_requested();
    return out;
}

std::string dump_text(const world& w)
{
    return dump_world(w).dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

}
