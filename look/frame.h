#pragma once
// What a backend's window shows from frame to frame, apart from how it gets
// there: the scene on a drawing surface, the effects that the world's
// particle_effect entities start, and which parts of the window changed, so
// that a frame on a surface that keeps its pixels is drawn only where it
// changed. A backend brings the surface, the text and the present.
#include "look/damage.h"
#include "look/effects.h"
#include "look/scene_renderer.h"
#include "look/surface.h"

#include <vector>

namespace bram {
class world;
}

namespace bram::look {

class text_source;

class frame_composer {
public:
    frame_composer(drawing_surface& surface, text_source& text, scene_renderer::log_fn log);

    scene_renderer& scene() { return m_scene; }
    // Off: every frame is drawn whole (to compare with the partial redraw).
    void draw_in_part(bool on) { m_partial = on; }
    // The whole window is to be drawn next (after a resize, an expose, a lost target).
    void redraw_all()
    {
        m_damage.invalidate();
        m_dirty = true;
    }

    // After a step: starts the effects it began, moves the particles on and
    // notes what changed; a touch or a change wakes the pulse. `panel`: the
    // ad panel covers the window.
    void after_step(const world& w, bool panel);
    // Something drawn moves on its own and needs frames.
    bool animating(const world& w) const;
    // Nothing changed but the pulse of the way ahead.
    bool only_pulse(const world& w) const;
    bool needs_present() const { return m_dirty; }

    struct drawn {
        bool full = true;               // the whole window
        std::vector<pixel_rect> areas; // else these parts of it
    };
    // Draws what changed since the last frame, or the whole window when
    // `keeps_frame` is false (the target's pixels are not kept from one
    // present to the next) or the ad panel is up. `exact`: the pulsing dots as
    // they are at this very moment (a screenshot).
    drawn draw(const world& w, bool panel, bool exact, bool keeps_frame);
    // Whether the last draw let go of the pictures an earlier screen alone
    // used (at a new screen's first whole frame): a moment to hand memory back.
    bool released_pictures() const { return m_released; }

private:
    drawing_surface& m_surface;
    scene_renderer m_scene;
    particle_system m_fx;
    effect_watch m_effects;
    damage_tracker m_damage;
    bool m_partial = true;
    bool m_dirty = true;
    bool m_panel_shown = false;
    bool m_released = false;
    long m_loads_seen = -1;
    int m_settle = 0;
};

}
