/*
 * Holds delayed calls and end-of-frame routines until they are asked for, then hands each to the
 * given runner if its owner is still live. Entries leave their list before the first one runs, so
 * whatever a callback schedules waits for the next pass. They keep the target's address, so an
 * owner's entries must be dropped with forget when it goes.
 */
#include "engine/scheduler.h"

#include "engine/component.h"
#include "engine/entity.h"

#include <algorithm>
#include <iterator>

namespace bram {

namespace {
// Frame times are sums of steps; a call due "now" must not slip a frame on rounding.
constexpr double time_epsilon = 1e-9;
}

void scheduler::call_at(component& target, entity_id owner, std::string operation, double due)
{
    // The rising sequence number settles the order of calls due at the same time.
    m_calls.push_back({&target, owner, std::move(operation), due, m_call_seq++});
}

void scheduler::call_later(component& target, std::string_view operation, double delay)
{
    call_at(target, target.owner().id(), std::string(operation), m_now + delay);
}

void scheduler::at_end_of_frame(component& target, entity_id owner, std::function<void()> fn)
{
    m_routines.push_back({&target, owner, std::move(fn)});
}

void scheduler::at_end_of_frame(component& target, std::function<void()> fn)
{
    at_end_of_frame(target, target.owner().id(), std::move(fn));
}

void scheduler::fire_due(double now, const live_check& live, const call_runner& run)
{
    std::vector<delayed_call> due;
    // Calls still waiting move to the front. One due at 1.0 fires already at 0.9999999999, as the
    // gap is below the epsilon.
    auto keep = std::partition(m_calls.begin(), m_calls.end(),
        [now](const delayed_call& d) { return d.due > now + time_epsilon; });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(m_calls.end()));
    m_calls.erase(keep, m_calls.end());
    // The partition may shuffle the calls, so their order is restored here by due time, then by
    // scheduling.
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& d : due) {
        // An entity on its way out runs nothing more, even a call that fell due with it.
        if (!live(d.owner))
            continue;
        run(*d.target, d.operation);
    }
}

void scheduler::run_routines(const live_check& live, const routine_runner& run)
{
    // The routines run from a local list, so one that adds another neither disturbs this loop nor
    // runs it in the same pass.
    auto list = std::move(m_routines);
    m_routines.clear();
    for (auto& r : list) {
        if (!live(r.owner))
            continue;
        run(*r.target, r.fn);
    }
}

void scheduler::forget(entity_id owner)
{
    // Entries already taken out by a running pass are not reached here; the live check there skips
    // them.
    std::erase_if(m_calls, [owner](const delayed_call& d) { return d.owner == owner; });
    std::erase_if(m_routines, [owner](const routine& r) { return r.owner == owner; });
}

}
