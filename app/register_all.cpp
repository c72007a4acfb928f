/*
 * Fills one registry by calling the registration of each part of the app in turn.
 */
#include "app/register_all.h"

#include "board/multiple_lines.h"
#include "core/glyph_tracer.h"
#include "core/register_core.h"
#include "glyphs/glyph_tables.h"
#include "navigation/register_navigation.h"
#include "platform/engine/builtins.h"
#include "services/register_services.h"

namespace bram {

void register_all_components(component_registry& registry, const service_config& config)
{
    register_builtin_components(registry);
    register_core_components(registry);
    // Glyph classes come from table rows, so a row added there is registered without a change
    // here.
    for (const auto& row : all_glyph_rows())
        register_glyph_class(registry, row);
    register_board_components(registry);
    register_service_components(registry, config);
    register_navigation_components(registry);
}

}
