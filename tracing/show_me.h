#pragma once
// The "show me" demonstration: a chalk tip moves along each stroke of the
// glyph in writing order, leaving a trace, with the start of every stroke
// marked. It plays when the child presses the "show me" button, on its own
// the first time a glyph is opened, after a second without a touch, and one
// stroke alone when a trace keeps going wrong (trace_guide.h). It
// only draws: the dots, the touch flag and the log are left alone, and a
// touch ends it at once and then counts as any other touch.
#include "engine/component.h"
#include "tracing/glyph_path.h"

#include <algorithm>
#include <vector>

namespace bram {

// The tip crosses the view (10 units) in ten seconds at the slowest, in a
// tenth of a second at the fastest: the trace gains a point a frame, so a
// slower tip would leave lines of thousands of points, and none would never end.
inline constexpr field_range demo_speed_range{1, 100};
// A minute at most before a first visit plays, ten seconds of the whole trace after.
inline constexpr field_range demo_delay_range{0, 60};
inline constexpr field_range demo_hold_range{0, 10};

class show_me : public component {
public:
    entity_handle path;   // the entity with the screen's glyph_path
    entity_handle lines;  // one child a stroke, a line_renderer each: the trace left behind
    entity_handle tip;    // the chalk tip, shown while it plays
    entity_handle starts; // shown while it plays: marks where each stroke starts
    float speed = 4;      // world units a second
    float first_delay = 1; // seconds without a touch before a first visit plays on its own
    float end_hold = 0.6f; // seconds the whole trace stays once the tip has arrived

    void awake() override;
    void update() override;

    // Plays from the start (also while playing); nothing on a screen without a path.
    void play();
    // Plays stroke k alone (from 1), from its start, without the other
    // strokes' start marks: the demonstration of one stroke to try again.
    // A touch held as it begins does not end it; the next press does.
    void play_stroke(int k);
    // Ends it and takes its drawing away.
    void stop();

    bool playing() const { return m_playing; }
    // The stroke played alone (from 1); 0 while the whole glyph plays or nothing does.
    int stroke() const { return m_playing ? m_stroke : 0; }
    // How far the tip has got, 0 to 1.
    float progress() const { return m_length > 0 ? std::min(1.0f, m_along / m_length) : 0.0f; }

    void visit_fields(field_visitor& v) override
    {
        v("path", path);
        v("lines", lines);
        v("tip", tip);
        v("starts", starts);
        v("speed", speed, demo_speed_range);
        v("first_delay", first_delay, demo_delay_range);
        v("end_hold", end_hold, demo_hold_range);
        v.internal("playing", m_playing);
        v.internal("progress", m_progress);
        v.internal("length", m_length);
        v.internal("waiting", m_waiting);
        v.internal("stroke", m_stroke);
    }

private:
    bool glyph_shown() const;
    void show_parts(bool on);
    void begin(path_strokes strokes, std::size_t first_line, bool with_starts);
    // Extends the trace from where it was drawn to `along` world units.
    void draw_to(float along);

    path_strokes m_path;
    std::vector<float> m_stroke_lengths;
    bool m_playing = false;
    bool m_waiting = false;
    float m_progress = 0;
    float m_length = 0;
    float m_along = 0;
    float m_idle = 0;
    // How far each stroke's line is drawn, in world units along it.
    std::vector<float> m_drawn;
    // The line of the first stroke played: 0, or the stroke played alone.
    std::size_t m_first_line = 0;
    bool m_with_starts = true;
    int m_stroke = 0; // the stroke played alone (from 1); 0: the whole glyph, or nothing
    bool m_held_at_start = false;
};

class component_registry;
void register_show_me(component_registry& registry);

}
