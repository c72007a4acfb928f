#pragma once
// Answers to a trace that goes wrong, on a glyph screen. Drawing only: the
// dots' tints, done flags and colliders are the tracer's alone. While the
// finger is pressed in the glyph area it leaves a faint line of its own; a
// press away from the next dot makes that dot bounce and its cue ring flash;
// two presses in a row that light nothing, or a few seconds of touching
// without a dot lit, show the current stroke again. It also keeps the
// screen's move_cue on the dot the child must trace next. All of it only
// while the dots are shown (the level Trace).
#include "engine/component.h"
#include "engine/geometry.h"
#include "tracing/next_move.h"

#include <vector>

namespace bram {

// Presses that light nothing before the stroke is shown again: one may be a
// slip, two in a row are a child who does not see where to go.
inline constexpr field_range empty_presses_range{1, 10};
// Seconds of touching without a dot lit before the stroke is shown again.
inline constexpr field_range unlit_touch_range{0.5, 60};
// A bounce is a moment's answer to a touch.
inline constexpr field_range bounce_time_range{0.1, 2};
// The finger's line keeps its latest points within the line's bound.
inline constexpr field_range finger_points_range{2, 4096};

class trace_guide : public component {
public:
    entity_handle trail;  // the entity with the screen's letters_All
    entity_handle path;   // the entity with the screen's glyph_path: the strokes
    entity_handle demo;   // the entity with the screen's show_me
    entity_handle finger; // a line_renderer: the finger's line
    int empty_presses = 2;
    float unlit_touch = 4;
    float bounce_time = 0.6f;
    int finger_points = 600;

    void update() override;

    // The next move as it stood at the end of the last frame.
    const next_move& move() const { return m_move; }
    // How often the current stroke was shown again.
    int replays() const { return m_replays; }

    void visit_fields(field_visitor& v) override
    {
        v("trail", trail);
        v("path", path);
        v("demo", demo);
        v("finger", finger);
        v("empty_presses", empty_presses, empty_presses_range);
        v("unlit_touch", unlit_touch, unlit_touch_range);
        v("bounce_time", bounce_time, bounce_time_range);
        v("finger_points", finger_points, finger_points_range);
        v.internal("next_dot", m_move.dot);
        v.internal("cue_dot", m_move.cue);
        v.internal("misses", m_misses);
        v.internal("presses_unlit", m_presses_unlit);
        v.internal("touch_unlit", m_touch_unlit);
        v.internal("replays", m_replays);
    }

private:
    // After the frame's touches have reached the dots: what the frame's
    // pointer did, and where the cue goes now.
    void settle();
    bool dots_shown() const;
    // The done flag of every dot in trail order; empty without a trail.
    std::vector<bool> done_flags() const;
    bool hits_next(vec2 at) const;
    void replay_stroke();
    void extend_finger(vec2 at, bool fresh);
    void clear_finger();
    void place_cue();

    next_move m_move;
    int m_done_seen = -1;
    bool m_pressing = false;  // a press that began in the glyph area is held
    bool m_press_lit = false; // and it lit a dot
    int m_misses = 0;
    int m_presses_unlit = 0;
    float m_touch_unlit = 0;
    int m_replays = 0;
};

class component_registry;
void register_trace_guide(component_registry& registry);

}
