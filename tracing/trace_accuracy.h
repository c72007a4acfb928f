#pragma once
// How closely the finger follows the dot path: every frame a press that
// began in the glyph area is held, the pointer's distance from the path is
// taken in half-widths of the printed stroke there (glyph_path.h); the
// accuracy of a trace is the mean of those distances. 0 is right on the
// centre line, 1 on the edge of the ink. The black board and panels over
// the screen are not measured.
#include "engine/component.h"
#include "tracing/glyph_path.h"

#include <optional>

namespace bram {

class world;

// A trace whose accuracy is at most this is neat: on average the finger
// stayed on the printed stroke. Small fingers on a phone cover about a
// stroke's width, so a stricter mark would rarely be met by the children
// the app is for. A neat trace earns an extra sparkle, and nothing is shown
// for one that is not.
inline constexpr double neat_trace = 1.0;

// The glyph area: everything drawn or touched for the glyph lies inside it
// and no button does, so a press that begins outside is not a trace.
inline constexpr float trace_area_half_width = 5.0f;
inline constexpr float trace_area_bottom = -4.8f;
inline constexpr float trace_area_top = 3.9f;
inline bool in_trace_area(float x, float y)
{
    return x >= -trace_area_half_width && x <= trace_area_half_width && y >= trace_area_bottom && y <= trace_area_top;
}

// The entity of a glyph screen that carries its glyph_path and trace_accuracy.
inline constexpr const char* trace_path_entity = "Trace_Path";

class trace_accuracy : public component {
public:
    entity_handle neat_effect; // shown as the completion effect starts, when the trace was neat

    void update() override;

    // The mean distance so far; nothing before the first measured frame.
    std::optional<double> mean() const;
    // The accuracy as the completion effect starts; shows the neat sparkle
    // when the trace was neat.
    std::optional<double> finish();

    void visit_fields(field_visitor& v) override
    {
        v("neat_effect", neat_effect);
        v.internal("samples", m_samples);
        v.internal("total", m_total);
        v.internal("counting", m_counting);
    }

private:
    bool glyph_shown() const;

    int m_samples = 0;
    float m_total = 0;
    bool m_counting = false;
    bool m_have_path = false;
    path_strokes m_path;
};

// The accuracy of the screen's trace as its completion effect starts, with
// the neat sparkle; nothing on a screen that does not measure it.
std::optional<double> finish_trace_accuracy(world& w);

class component_registry;
void register_trace_accuracy(component_registry& registry);

}
