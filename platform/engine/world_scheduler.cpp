// The world's scheduler: delayed calls, end-of-frame routines, operations and the handlers they run in.
#include "platform/engine/world.h"

#include "platform/engine/builtins.h"
#include "platform/engine/handler_stop.h"

#include <algorithm>

namespace bram {

namespace {
// Absorbs rounding in summed time steps: ten steps of 0.1 give slightly less than 1.0, yet a call
// due at 1.0 should still fire on that step.
constexpr double time_epsilon = 1e-9;
}

void world::invoke(component& c, std::string_view operation, double delay_seconds)
{
    // The sequence number records the order of the requests, which settles ties between equal due
    // times.
    m_calls.push_back({&c, c.owner().id(), std::string(operation), m_time + delay_seconds, m_call_seq++});
}

void world::at_end_of_frame(component& c, std::function<void()> fn)
{
    m_routines.push_back({&c, c.owner().id(), std::move(fn)});
}

void world::fire_due_calls()
{
    std::vector<delayed_call> due;
    // Due calls are moved out of m_calls before any runs. A handler can therefore call invoke
    // freely, and what it adds, even with no delay, waits for the next fire_due_calls.
    auto keep = std::partition(m_calls.begin(), m_calls.end(),
        [this](const delayed_call& d) { return d.due > m_time + time_epsilon; });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(m_calls.end()));
    m_calls.erase(keep, m_calls.end());
    // Partitioning does not preserve order, so it is restored here: of two calls due at 2.0 with
    // sequence 4 and 7, number 4 runs first.
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& d : due) {
        // An entity on its way out runs nothing more.
        entity* owner = resolve({d.owner});
        if (!owner || owner->m_destroy_requested)
            continue;
        component* c = d.target;
        dispatch(c, d.operation, [this, c, &d] { call_operation(*c, d.operation); });
    }
}

void world::run_routines()
{
    // Taking the list first means that a routine queued by a routine runs on the next call rather
    // than in this loop.
    auto list = std::move(m_routines);
    m_routines.clear();
    for (auto& r : list) {
        // The owner is resolved by id before r.target is used, because an earlier routine may have
        // asked for its destruction.
        entity* owner = resolve({r.owner});
        if (!owner || owner->m_destroy_requested)
            continue;
        dispatch(r.target, "routine", r.fn);
    }
}

bool world::run_button(entity_id button_entity)
{
    entity* e = resolve({button_entity});
    auto* btn = e ? e->get<button>() : nullptr;
    // The button test comes first because it also covers a null e.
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

void world::call_operation(component& c, std::string_view operation, int arg)
{
    const auto* cls = m_registry.find(c.class_name());
    const auto* op = cls ? cls->find_operation(operation) : nullptr;
    if (!op)
        throw handler_stop("'" + c.class_name() + "' has no operation '" + std::string(operation) + "'");
    // The component is started once the operation is known to exist, so a failed lookup leaves it
    // untouched.
    ensure_started(c);
    op->run(c, arg);
}

void world::dispatch(const component* c, std::string_view what, const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const handler_stop& e) {
        // The component is read after fn has run. That works even when fn destroyed its own
        // entity, because destroy just marks it and flush_destroys frees it later.
        std::string where = c ? c->class_name() + "." + std::string(what) + " on '" + path_of(c->owner()) + "'"
                              : std::string(what);
        log_line(where + " ended: " + e.what());
    } catch (const std::exception& e) {
        std::string where = c ? c->class_name() + "." + std::string(what) : std::string(what);
        log_line(where + " failed: " + e.what());
    }
}

}
