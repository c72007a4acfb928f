/*
 * Plays the script through the frame loop on a headless backend; even an empty script ends the
 * run.
 */
#include "app/run_headless.h"

#include "app/application.h"
#include "app/frame_loop.h"
#include "backends/headless/headless_backend.h"

namespace bram {

int run_headless(application& app, std::vector<script_command> script)
{
    headless_backend headless;
    frame_loop loop(app, headless, std::move(script));
    return loop.run();
}

}
