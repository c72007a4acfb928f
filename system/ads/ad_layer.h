#pragma once
// What the frame loop and the window ask of the ads, whichever SDK serves
// them: whether frames must keep coming for an ad's sake, and the panel, if
// any, that is drawn over the frame and takes the touches while it shows.
#include "system/ads/ad_panel.h"

#include <optional>

namespace bram {

class ad_layer {
public:
    virtual ~ad_layer() = default;

    // An ad loads over frame time (world time, now): frames must keep coming
    // until it can have loaded and the app has seen it.
    virtual bool needs_frames(double /*now*/) const { return false; }
    // The panel on show over a window of the given size in pixels; none when
    // no panel shows (an SDK that draws its ads itself never has one).
    virtual std::optional<ad_panel_view> panel(float /*window_width*/, float /*window_height*/) const
    {
        return std::nullopt;
    }
    // A tap at a window point. True when a panel took it (every tap while it
    // shows); a tap on its close button closes it.
    virtual bool tap(float /*x*/, float /*y*/, float /*window_width*/, float /*window_height*/) { return false; }
};

}
