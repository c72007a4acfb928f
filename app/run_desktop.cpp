#include "app/run_desktop.h"

#include "app/application.h"
#include "app/frame_loop.h"
#include "app/progress_grid.h"
#include "backends/sdl/desktop_shell.h"
#include "backends/sdl/sdl_backend.h"
#include "system/ads/ad_sdk.h"
#include "system/prefs/prefs_location.h"
#include "system/share/desktop_share_bridge.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace bram {

int run_desktop(application& app, std::vector<script_command> script)
{
    const auto& o = app.options();
    sdl::backend_settings settings;
    settings.renderer = o.renderer;
    settings.windowed = o.windowed;
    settings.width = o.width;
    settings.height = o.height;
    settings.probe_file = (o.prefs ? std::filesystem::path(*o.prefs) : default_prefs_path()).parent_path() / "opengl-probe.txt";
    settings.progress = progress_grid_of_families();

    sdl::desktop_shell shell(o.store_host);
    sdl::sdl_backend desktop(app.w(), shell);
    if (!desktop.open(settings))
        return 1;
    // The window draws the ads' panel and hands it its touches.
    desktop.show_ads(&app.ads());
    // Links and the clipboard go to the window's system while it is open.
    app.w().set_host(&desktop);
    if (desktop_share_bridge* share = app.desktop_share())
        share->set_host(&desktop);

    std::optional<std::vector<script_command>> played;
    if (o.script)
        played = std::move(script);
    frame_loop loop(app, desktop, std::move(played));
    const char* unpaced = std::getenv("BRAM_NO_PACING");
    loop.set_unpaced(unpaced && *unpaced && std::strcmp(unpaced, "0") != 0);
    const int status = loop.run();

    app.w().set_host(nullptr);
    if (desktop_share_bridge* share = app.desktop_share())
        share->set_host(nullptr);
    return status;
}

}
