/*
 * Sums one distance per measured frame and counts the frames, so that the mean can be taken at any
 * moment. update gathers the samples while a press that began in the glyph area lasts;
 * finish_trace_accuracy finds the component by its entity's name and lets finish judge the mean.
 * Nothing here resets the sum or the count, so the mean covers every measured press on the screen,
 * not just the last.
 */
#include "tracing/trace_accuracy.h"

#include "engine/component_registry.h"
#include "engine/entity.h"
#include "engine/world.h"
#include "tracing/letters_all.h"

#include <cmath>

namespace bram {

bool trace_accuracy::glyph_shown() const
{
    // The dots' group is switched off while the black board is shown.
    const auto* path = owner().get<glyph_path>();
    const entity* holder = path ? w().entities().resolve(path->trail) : nullptr;
    const auto* dots = holder ? holder->get<letters_all>() : nullptr;
    const entity* first = dots && !dots->all.empty() ? w().entities().resolve(dots->all.front()) : nullptr;
    if (!first)
        return false;
    return first->parent() ? first->parent()->active_in_hierarchy() : true;
}

void trace_accuracy::update()
{
    const pointer_state& p = w().input().pointer();
    if (w().input().modal()) {
        // A press held while a panel opens stops counting for good: once the panel closes, only a
        // new press in the area sets the flag again.
        m_counting = false;
        return;
    }
    const vec3 at = w().view().screen_to_world({p.screen.x, p.screen.y, 0});
    if (p.went_down)
        m_counting = in_trace_area(at.x, at.y);
    if (!m_counting || !(p.held || p.went_down))
        return;
    // Cleared only after the test above, so a tap that goes down and up within one frame can still
    // give a sample.
    if (!p.held)
        m_counting = false;
    if (!glyph_shown())
        return;
    if (!m_have_path) {
        // The dots stand still on a glyph screen, so the path is taken once.
        if (const auto* path = owner().get<glyph_path>())
            m_path = path->shape();
        m_have_path = true;
    }
    const double d = distance_in_half_widths(m_path, {at.x, at.y});
    if (d < 0)
        return;
    m_total += static_cast<float>(d);
    ++m_samples;
}

std::optional<double> trace_accuracy::mean() const
{
    if (m_samples == 0)
        return std::nullopt;
    return static_cast<double>(m_total) / m_samples;
}

std::optional<double> trace_accuracy::finish()
{
    auto accuracy = mean();
    // A total of 12 over 15 samples gives 0.8 and the sparkle; 18 over 15 gives 1.2, returned
    // without it.
    if (accuracy && *accuracy <= neat_trace)
        if (entity* sparkle = w().entities().resolve(neat_effect))
            sparkle->set_active(true);
    return accuracy;
}

std::optional<double> finish_trace_accuracy(world& w)
{
    entity* e = w.entities().find_by_name(trace_path_entity);
    auto* meter = e ? e->get<trace_accuracy>() : nullptr;
    return meter ? meter->finish() : std::nullopt;
}

void register_trace_accuracy(component_registry& registry)
{
    registry.add<glyph_path>("glyph_path");
    registry.add<trace_accuracy>("trace_accuracy");
}

}
