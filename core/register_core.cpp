/*
 * Gathers the core registrations into one call; letters_All is added directly, without operations,
 * and the others through their own register functions.
 */
#include "core/register_core.h"

#include "core/letters_all.h"
#include "core/show_me.h"
#include "core/trace_accuracy.h"
#include "core/trace_controller.h"
#include "platform/engine/component_registry.h"

namespace bram {

void register_core_components(component_registry& registry)
{
    registry.add<letters_All>("letters_All");
    register_trace_controllers(registry);
    register_trace_accuracy(registry);
    register_show_me(registry);
}

}
