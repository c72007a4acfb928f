#pragma once
// Whether a window manager runs on the X display SDL uses. Without one a
// full-screen request is answered by nobody (SDL waits for an answer that
// does not come, and the window keeps the size it was made with).
namespace bram::sdl {

enum class window_manager { present, absent, unknown };

// Looks at the X display named by DISPLAY through the X library SDL has
// loaded; unknown when that library or the display cannot be had.
window_manager x11_window_manager();

}
