/*
 * Keeps the owner's pulse on while the completion effect is active and the button has not been
 * pressed.
 */
#include "tracing/next_pulse.h"

#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "engine/world.h"

namespace bram {

void next_pulse::update()
{
    auto* beat = owner().get<pulse>();
    if (!beat)
        return;
    const pointer_state& p = w().input().pointer();
    // beat->on still holds the last update's value here, so a press before the pulse began does
    // not count.
    if (p.went_down && beat->on) {
        const vec3 at = w().view().screen_to_world({p.screen.x, p.screen.y, 0});
        const auto* c = owner().get<touch_collider>();
        m_pressed = m_pressed || (c && c->contains({at.x, at.y}));
    }
    const entity* done = w().entities().resolve(effects);
    beat->on = !m_pressed && done && done->active_self();
}

void register_next_pulse(component_registry& registry) { registry.add<next_pulse>("next_pulse"); }

}
