// The world's handlers: clicks and buttons, operations, delayed calls and
// routines run through the scheduler.
#include "engine/world.h"

#include "engine/builtins.h"
#include "engine/handler_stop.h"

namespace bram {

// --- clicks and buttons ---

void world::run_clicks()
{
    for (const auto& click : m_input.take_clicks()) {
        const entity_id id = click.first;
        button* btn = click.second;
        // An earlier click in this loop may have run a handler that removed this entity, so the id
        // is resolved before the raw button pointer is touched.
        if (!m_entities.resolve({id}))
            continue;
        // A gate id of 0 means no gate, and the click runs at once through run_button.
        if (btn->gate.id != 0) {
            const entity_id held = id;
            // The gate is looked up inside dispatch, so a missing gate or guard ends this click
            // with a log line and the loop goes on to the next.
            dispatch(btn, "click", [this, btn, held] {
                entity& gate = m_entities.require(btn->gate, "gate");
                for (const auto& c : gate.components())
                    if (auto* guard = dynamic_cast<click_guard*>(c.get())) {
                        // The first guard found gets the button's entity id, not a pointer; the
                        // button's own operation does not run here.
                        guard->hold_click(held);
                        return;
                    }
                throw handler_stop("gate '" + m_entities.path_of(gate) + "' has no click guard");
            });
            continue;
        }
        run_button(id);
    }
}

// True means the click was dispatched, even if its handler then stopped with a log line. An entity
// already marked for destruction counts as gone.
bool world::run_button(entity_id button_entity)
{
    entity* e = m_entities.resolve({button_entity});
    auto* btn = e ? e->get<button>() : nullptr;
    if (!btn || e->destroy_requested())
        return false;
    dispatch(btn, "click", [this, btn] {
        if (btn->operation.empty())
            throw handler_stop("button has no operation bound");
        entity& target = m_entities.require(btn->target, "target");
        component& c = target.require_component(btn->component_class);
        call_operation(c, btn->operation, btn->arg);
    });
    return true;
}

// --- delayed calls and routines ---

void world::fire_due_calls()
{
    m_scheduler.fire_due(m_time, [this](entity_id id) { return live(id); },
        [this](component& c, const std::string& operation) {
            // Each due call gets its own dispatch, so one that throws does not keep the rest from
            // running.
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
    // This throws to the caller, so call it inside a dispatch, as run_button does.
    if (!op)
        throw handler_stop("'" + c.class_name() + "' has no operation '" + std::string(operation) + "'");
    ensure_started(c);
    op->run(c, arg);
}

// With a component, a stop logs as "class.click on 'path' ended: reason"; with null c, only `what`
// is named. Exceptions not derived from std::exception pass through.
void world::dispatch(const component* c, std::string_view what, const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const handler_stop& e) {
        std::string where = c ? c->class_name() + "." + std::string(what) + " on '" + m_entities.path_of(c->owner()) + "'"
                              : std::string(what);
        log_line(where + " ended: " + e.what());
    } catch (const std::exception& e) {
        std::string where = c ? c->class_name() + "." + std::string(what) : std::string(what);
        log_line(where + " failed: " + e.what());
    }
}

}
