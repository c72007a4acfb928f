#include "look/frame.h"

#include "engine/world.h"

namespace bram::look {

frame_composer::frame_composer(drawing_surface& surface, text_source& text, scene_renderer::log_fn log)
    : m_surface(surface), m_scene(surface, text, std::move(log))
{
}

void frame_composer::after_step(const world& w, bool panel)
{
    if (panel != m_panel_shown) {
        m_panel_shown = panel;
        redraw_all();
    }
    m_effects.update(w, m_fx);
    m_fx.advance(static_cast<float>(w.dt()));
    pulse_clock& pulse = m_scene.pulse();
    // A finger on the window, anywhere, wakes the pulse.
    const pointer_state& finger = w.input().pointer();
    if (finger.went_down || finger.held || finger.went_up)
        pulse.wake(w.time());
    // Only what changed is drawn again; the pulse of the way ahead at a few steps a second.
    if (m_damage.update(w, m_fx, pulse)) {
        m_dirty = true;
        if (!m_damage.only_pulse_changed()) {
            m_settle = 2; // a few more frames, for what follows a change
            pulse.wake(w.time());
        }
    } else if (m_settle > 0) {
        --m_settle;
    }
    if (m_panel_shown)
        redraw_all();
}

bool frame_composer::animating(const world& w) const
{
    return m_fx.alive() || m_settle > 0 || (m_scene.animating(w) && !m_scene.pulse().resting(w.time()));
}

bool frame_composer::only_pulse(const world& w) const
{
    return !m_dirty && !m_fx.alive() && m_settle == 0 && m_scene.animating(w) && !m_scene.pulse().resting(w.time());
}

frame_composer::drawn frame_composer::draw(const world& w, bool panel, bool exact, bool keeps_frame)
{
    if (exact)
        m_damage.update(w, m_fx, m_scene.pulse(), true);
    drawn d;
    std::vector<pixel_rect> rects = m_damage.take(d.full);
    if (!keeps_frame || !m_partial || panel)
        d.full = true;
    m_released = false;
    if (d.full) {
        m_scene.draw(w, m_fx);
        if (w.loads() != m_loads_seen) {
            m_loads_seen = w.loads();
            m_scene.forget_unused_pictures();
            m_released = true;
        }
    } else {
        // The parts lie apart: drawn in one pass over the scene.
        d.areas = rects;
        m_scene.draw(w, m_fx, d.areas);
    }
    m_dirty = false;
    return d;
}

}
