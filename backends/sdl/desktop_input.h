#pragma once
// Turns SDL events into the engine's frame input. The mouse is the one
// finger: touches arrive as mouse events (SDL synthesises them for the
// first finger only), finger events themselves are ignored, and moves count
// only while the button is held, as a finger cannot hover. Escape and the
// Android back key are the back key.
#include <string> // engine/input.h uses std::string without including it
#include "engine/input.h"

union SDL_Event;

namespace bram::sdl {

// Window coordinates (points, origin top-left) to engine screen pixels
// (the drawable's pixels, origin bottom-left).
vec2 window_to_screen(float x, float y, int window_w, int window_h, int drawable_w, int drawable_h);

class input_collector {
public:
    void set_geometry(int window_w, int window_h, int drawable_w, int drawable_h);
    // Takes one event; true when it gave the next frame something to do.
    bool feed(const SDL_Event& e);
    // Lets go of a press that will not see its release (the window lost focus).
    bool release();
    // The input gathered since the last take, and a fresh start.
    frame_input take();
    bool pending() const { return !m_frame.pointer.empty() || m_frame.back_key; }
    bool held() const { return m_held; }

private:
    frame_input m_frame;
    bool m_held = false;
    vec2 m_last;
    int m_window_w = 1, m_window_h = 1, m_drawable_w = 1, m_drawable_h = 1;
};

}
