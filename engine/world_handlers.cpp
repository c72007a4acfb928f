// The world's handlers: clicks and buttons, operations, delayed calls and
// routines run through the scheduler, and the lookups it forwards to its parts.
#include "engine/world.h"

#include "engine/builtins.h"
#include "engine/handler_stop.h"

namespace bram {

// --- lookups ---

entity* world::resolve(entity_handle h) const { return m_entities.resolve(h); }
entity& world::require(entity_handle h, std::string_view field_name) const { return m_entities.require(h, field_name); }
entity* world::find_by_name(std::string_view name) const { return m_entities.find_by_name(name); }
entity& world::require_by_name(std::string_view name) const { return m_entities.require_by_name(name); }
entity* world::first_with_tag(std::string_view tag) const { return m_entities.first_with_tag(tag); }
entity& world::require_first_with_tag(std::string_view tag) const { return m_entities.require_first_with_tag(tag); }
std::vector<entity*> world::all_with_tag(std::string_view tag) const { return m_entities.all_with_tag(tag); }
entity* world::find_path(std::string_view path) const { return m_entities.find_path(path); }
std::string world::path_of(const entity& e) const { return m_entities.path_of(e); }
const std::vector<entity*>& world::draw_order() const { return m_entities.draw_order(); }
void world::keep_alive(entity& e) { m_entities.keep_alive(e); }
void world::set_parent(entity& e, entity* parent) { m_entities.set_parent(e, parent); }
entity* world::main_camera() const { return m_view.main_camera(); }
vec3 world::screen_to_world(vec3 screen) const { return m_view.screen_to_world(screen); }
vec3 world::screen_to_world(const entity& camera_entity, vec3 screen) const
{
    return m_view.screen_to_world(camera_entity, screen);
}
vec2 world::world_to_screen(vec2 world_point) const { return m_view.world_to_screen(world_point); }
entity* world::ray_cast(vec2 screen) const { return m_input.ray_cast(screen); }

// --- clicks and buttons ---

void world::run_clicks()
{
    for (const auto& click : m_input.take_clicks()) {
        const entity_id id = click.first;
        button* btn = click.second;
        if (!resolve({id}))
            continue;
        if (btn->gate.id != 0) {
            const entity_id held = id;
            dispatch(btn, "click", [this, btn, held] {
                entity& gate = require(btn->gate, "gate");
                for (const auto& c : gate.components())
                    if (auto* guard = dynamic_cast<click_guard*>(c.get())) {
                        guard->hold_click(held);
                        return;
                    }
                throw handler_stop("gate '" + path_of(gate) + "' has no click guard");
            });
            continue;
        }
        run_button(id);
    }
}

bool world::run_button(entity_id button_entity)
{
    entity* e = resolve({button_entity});
    auto* btn = e ? e->get<button>() : nullptr;
    if (!btn || e->destroy_requested())
        return false;
    dispatch(btn, "click", [this, btn] {
        if (btn->operation.empty())
            throw handler_stop("button has no operation bound");
        entity& target = require(btn->target, "target");
        component& c = target.require_component(btn->component_class);
        call_operation(c, btn->operation, btn->arg);
    });
    return true;
}

// --- delayed calls and routines ---

void world::invoke(component& c, std::string_view operation, double delay_seconds)
{
    m_scheduler.invoke(c, c.owner().id(), std::string(operation), m_time + delay_seconds);
}

void world::at_end_of_frame(component& c, std::function<void()> fn)
{
    m_scheduler.at_end_of_frame(c, c.owner().id(), std::move(fn));
}

void world::fire_due_calls()
{
    m_scheduler.fire_due(m_time, [this](entity_id id) { return live(id); },
        [this](component& c, const std::string& operation) {
            dispatch(&c, operation, [this, &c, &operation] { call_operation(c, operation); });
        });
}

void world::run_routines()
{
    m_scheduler.run_routines([this](entity_id id) { return live(id); },
        [this](component& c, const std::function<void()>& fn) { dispatch(&c, "routine", fn); });
}

// --- operations ---

void world::call_operation(component& c, std::string_view operation, int arg)
{
    const auto* cls = m_registry.find(c.class_name());
    const auto* op = cls ? cls->find_operation(operation) : nullptr;
    if (!op)
        throw handler_stop("'" + c.class_name() + "' has no operation '" + std::string(operation) + "'");
    ensure_started(c);
    op->run(c, arg);
}

void world::dispatch(const component* c, std::string_view what, const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const handler_stop& e) {
        std::string where = c ? c->class_name() + "." + std::string(what) + " on '" + path_of(c->owner()) + "'"
                              : std::string(what);
        log_line(where + " ended: " + e.what());
    } catch (const std::exception& e) {
        std::string where = c ? c->class_name() + "." + std::string(what) : std::string(what);
        log_line(where + " failed: " + e.what());
    }
}

}
