/*
 * Adds the tracing components to the registry, letters_all directly and the others through their
 * own register functions. It does not call register_glyph_class, which needs a glyph row for each
 * class it adds.
 */
#include "tracing/register_tracing.h"

#include "engine/component_registry.h"
#include "tracing/glyph_stars.h"
#include "tracing/free_writing.h"
#include "tracing/letters_all.h"
#include "tracing/next_pulse.h"
#include "tracing/show_me.h"
#include "tracing/trace_accuracy.h"
#include "tracing/trace_controller.h"
#include "tracing/trace_guide.h"

namespace bram {

void register_tracing_components(component_registry& registry)
{
    registry.add<letters_all>();
    register_trace_controllers(registry);
    register_trace_accuracy(registry);
    register_show_me(registry);
    register_trace_guide(registry);
    register_next_pulse(registry);
    register_glyph_stars(registry);
    register_free_writing(registry);
}

}
