#pragma once
#include "app/automation_script.h"

#include <vector>

namespace bram {

class application;

// Runs the app without a window at 1/60 s frames: the script, one more
// frame, then the final dump. Returns the exit status; SIGINT, SIGTERM or
// SIGHUP end the run between frames, without the dump, with 128 + the signal.
int run_headless(application& app, std::vector<script_command> script);

// From here on SIGINT, SIGTERM and SIGHUP ask a headless run to stop between
// frames, so that its temporary folder and preference file are closed
// properly. Called before the app is built, so no signal falls in between.
void stop_headless_on_signals();

}
