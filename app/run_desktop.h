#pragma once
#include "app/automation_script.h"

#include <vector>

namespace bram {

class application;

// Runs the app in a window on SDL2 (backends/sdl): full screen (or a 1280x800 window with
// --windowed), the mouse or a touch as the one finger, Escape or the back
// key as back, sound through SDL's audio device. With a script the frames come from
// it and the app exits like a headless run. Returns the exit status; 1 when
// no window can be opened.
int run_desktop(application& app, std::vector<script_command> script);

}
