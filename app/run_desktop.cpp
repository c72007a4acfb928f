/*
 * Builds the window's settings from the app's options, then opens the window, connects it, runs
 * the loop and disconnects it; a failed open returns before anything is connected.
 */
#include "app/run_desktop.h"

#include "app/application.h"
#include "app/frame_loop.h"
#include "app/window_start.h"
#include "backends/sdl/desktop_shell.h"
#include "backends/sdl/sdl_backend.h"
#include "system/prefs/prefs_location.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace bram {

int run_desktop(application& app, std::vector<script_command> script)
{
    const auto& o = app.options();
    sdl::backend_settings settings = app_window_settings();
    settings.renderer = o.renderer;
    settings.windowed = o.windowed;
    settings.width = o.width;
    settings.height = o.height;
    const std::filesystem::path beside_prefs = (o.prefs ? std::filesystem::path(*o.prefs) : default_prefs_path()).parent_path();
    settings.probe_file = beside_prefs / "opengl-probe.txt";
    settings.picture_cache_file = beside_prefs / "pictures.cache";

    sdl::desktop_shell shell(o.store_host);
    sdl::sdl_backend desktop(app.w(), shell);
    if (!desktop.open(settings))
        return 1;
    connect_window(app, desktop);

    std::optional<std::vector<script_command>> played;
    // Stays empty without the option: the loop would play even an empty script, and end at once.
    if (o.script)
        played = std::move(script);
    frame_loop loop(app, desktop, std::move(played));
    const char* unpaced = std::getenv("BRAM_NO_PACING");
    // Unset, empty or "0" keeps the pacing; any other value, even "no", drops it, and then only
    // while a script plays.
    loop.set_unpaced(unpaced && *unpaced && std::strcmp(unpaced, "0") != 0);
    const int status = loop.run();

    // The app outlives the window, a local here, so it must let go of it first.
    disconnect_window(app);
    return status;
}

}
