/*
 * Keeps the owner's sprite in step with the star count for the current screen's completions. Both
 * start() and update() read the count from the record, and show() remembers it, so the sprite is
 * set again only when the count differs from the one last shown.
 */
#include "tracing/glyph_stars.h"

#include "engine/builtins.h"
#include "engine/completion_record.h"
#include "engine/component_registry.h"
#include "engine/world.h"

#include <string>

namespace bram {

void glyph_stars::start() { show(w().prefs().record().completion_count(w().current_screen())); }

void glyph_stars::update()
{
    // The record counts in memory: asking every frame costs a lookup.
    const int completions = w().prefs().record().completion_count(w().current_screen());
    if (completions != m_completions)
        show(completions);
}

void glyph_stars::show(int completions)
{
    m_completions = completions;
    m_stars = stars_for_completions(completions);
    auto& sprite = owner().require<sprite_renderer>();
    sprite.picture = {picture_kind::stars, std::to_string(m_stars)};
    sprite.enabled = m_stars > 0;
}

void register_glyph_stars(component_registry& registry) { registry.add<glyph_stars>("glyph_stars"); }

}
