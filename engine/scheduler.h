#pragma once
// The scheduler: operations called after a delay and routines run at the end
// of the frame. It only keeps and orders them; the world says whether an
// owner is still live and runs each one as a handler.
#include "engine/fields.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bram {

class component;

class scheduler {
public:
    // True while the owning entity exists and is not marked for destruction.
    using live_check = std::function<bool(entity_id owner)>;
    using call_runner = std::function<void(component& target, const std::string& operation)>;
    using routine_runner = std::function<void(component& target, const std::function<void()>& fn)>;

    // Sets the clock that call_later counts from (the world's time this frame).
    void set_time(double now) { m_now = now; }
    // Calls the target's operation at the first firing at or after `due` (seconds).
    void call_at(component& target, entity_id owner, std::string operation, double due);
    // Calls the target's operation delay seconds from now; the call dies with the target's entity.
    void call_later(component& target, std::string_view operation, double delay);
    // Runs fn at the next run_routines.
    void at_end_of_frame(component& target, entity_id owner, std::function<void()> fn);
    // Runs fn at the end of this frame (after due calls); dies with the target's entity.
    void at_end_of_frame(component& target, std::function<void()> fn);

    // Runs the calls due by `now`, earliest first and, at the same time, in the
    // order they were asked for; a call whose owner is no longer live is dropped.
    // Calls asked for while these run wait for the next firing.
    void fire_due(double now, const live_check& live, const call_runner& run);
    // Runs the routines asked for so far, in order, skipping those whose owner is
    // no longer live; routines asked for while these run wait for the next frame.
    void run_routines(const live_check& live, const routine_runner& run);
    // Drops every call and routine of the owner.
    void forget(entity_id owner);

    // Calls asked for and not yet fired or dropped.
    std::size_t pending_calls() const { return m_calls.size(); }
    // Routines asked for and not yet run or dropped.
    std::size_t pending_routines() const { return m_routines.size(); }

private:
    struct delayed_call {
        component* target;
        entity_id owner;
        std::string operation;
        double due;
        long seq;
    };
    struct routine {
        component* target;
        entity_id owner;
        std::function<void()> fn;
    };

    double m_now = 0;
    std::vector<delayed_call> m_calls;
    long m_call_seq = 0;
    std::vector<routine> m_routines;
};

}
