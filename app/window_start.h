#pragma once
// What every start of the app on an SDL window shares, the desktop's and the
// browser page's: the settings that come from the app rather than from the
// window (the glyphs a picture of progress shows), and what the window is
// handed once open (the ads' panel over the frame, links, the clipboard and
// the share bridge).
#include "backends/sdl/sdl_backend.h"

namespace bram {

class application;

// The app's part of a window's settings; each start adds the size, the
// renderer and how the window is shown.
sdl::backend_settings app_window_settings();

// Hands the open window to the app, and takes it back before it closes.
void connect_window(application& app, sdl::sdl_backend& window);
void disconnect_window(application& app);

}
