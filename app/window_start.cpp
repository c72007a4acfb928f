#include "app/window_start.h"

#include "app/application.h"
#include "app/progress_grid.h"
#include "system/ads/ad_sdk.h"
#include "system/share/desktop_share_bridge.h"

namespace bram {

sdl::backend_settings app_window_settings()
{
    sdl::backend_settings settings;
    settings.progress = progress_grid_of_families();
    return settings;
}

void connect_window(application& app, sdl::sdl_backend& window)
{
    // The window draws the ads' panel and hands it its touches.
    window.show_ads(&app.ads());
    // Links and the clipboard go to the window's system while it is open.
    app.w().set_host(&window);
    if (desktop_share_bridge* share = app.desktop_share())
        share->set_host(&window);
}

void disconnect_window(application& app)
{
    app.w().set_host(nullptr);
    if (desktop_share_bridge* share = app.desktop_share())
        share->set_host(nullptr);
}

}
