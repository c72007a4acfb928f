/*
 * Gathers mouse and key events into one frame_input until take() hands it over. A press sets
 * m_held, and moves and the release count only while it is set, so one press gives down, moves and
 * up in that order. Positions use the sizes last given to set_geometry(), which has to be called
 * before events are fed and again after a resize.
 */
#include "backends/sdl/desktop_input.h"

#include <SDL.h>

namespace bram::sdl {

vec2 window_to_screen(float x, float y, int window_w, int window_h, int drawable_w, int drawable_h)
{
    float sx = window_w > 0 ? static_cast<float>(drawable_w) / static_cast<float>(window_w) : 1.f;
    float sy = window_h > 0 ? static_cast<float>(drawable_h) / static_cast<float>(window_h) : 1.f;
    // With a 400x300 window on an 800x600 drawable both scales are 2: (100, 50) becomes (200,
    // 500), as y now counts from the bottom.
    return {x * sx, static_cast<float>(drawable_h) - y * sy};
}

void input_collector::set_geometry(int window_w, int window_h, int drawable_w, int drawable_h)
{
    m_window_w = window_w;
    m_window_h = window_h;
    m_drawable_w = drawable_w;
    m_drawable_h = drawable_h;
}

bool input_collector::feed(const SDL_Event& e)
{
    auto at = [this](int x, int y) {
        return window_to_screen(static_cast<float>(x), static_cast<float>(y), m_window_w, m_window_h, m_drawable_w,
            m_drawable_h);
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || m_held)
            return false;
        m_held = true;
        m_last = at(e.button.x, e.button.y);
        m_frame.pointer.push_back({pointer_event::down, m_last});
        return true;
    case SDL_MOUSEMOTION:
        if (!m_held)
            return false;
        m_last = at(e.motion.x, e.motion.y);
        m_frame.pointer.push_back({pointer_event::move, m_last});
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !m_held)
            return false;
        m_held = false;
        m_last = at(e.button.x, e.button.y);
        m_frame.pointer.push_back({pointer_event::up, m_last});
        return true;
    case SDL_KEYDOWN:
        if (e.key.repeat)
            return false;
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
            m_frame.back_key = true;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool input_collector::release()
{
    if (!m_held)
        return false;
    m_held = false;
    // No coordinates come with this release, so it is placed where the finger was last seen.
    m_frame.pointer.push_back({pointer_event::up, m_last});
    return true;
}

frame_input input_collector::take()
{
    frame_input out = std::move(m_frame);
    // Moving leaves back_key as it was; without this reset one key press would be reported again.
    m_frame = {};
    return out;
}

}
