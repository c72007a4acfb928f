/*
 * Fills one registry by handing it to each part's registration function in turn; the config goes
 * on to the services and the checker to the board check.
 */
#include "app/register_all.h"

#include "board/board_check.h"
#include "board/multiple_lines.h"
#include "engine/builtins.h"
#include "glyphs/glyph_tables.h"
#include "navigation/register_navigation.h"
#include "services/register_services.h"
#include "tracing/glyph_tracer.h"
#include "tracing/register_tracing.h"

namespace bram {

void register_all_components(component_registry& registry, const service_config& config,
                             const writing::checker_on_demand* letters)
{
    register_builtin_components(registry);
    register_tracing_components(registry);
    // The glyph classes come from a table, one registration a row, so the rows decide which exist.
    for (const auto& row : all_glyph_rows())
        register_glyph_class(registry, row);
    register_board_components(registry);
    register_board_check(registry, letters);
    register_service_components(registry, config);
    register_navigation_components(registry);
}

}
