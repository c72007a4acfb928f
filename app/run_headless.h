#pragma once
#include "app/automation_script.h"

#include <vector>

namespace bram {

class application;

// Runs the app without a window at 1/60 s frames: the script, one more
// frame, then the final dump. Returns the exit status; SIGINT, SIGTERM or
// SIGHUP end the run between frames, without the dump, with 128 + the signal.
int run_headless(application& app, std::vector<script_command> script);

}
