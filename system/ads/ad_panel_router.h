#pragma once
// While an ad's panel shows it takes every touch and the app sees none; a
// press the app held when the panel came up is let go, and the rest of the
// press that closed the panel is not the app's either. Used by a window that
// draws the panel.
#include "engine/input.h"

namespace bram {

class ad_layer;
class world;

class ad_panel_router {
public:
    // The input the app is to see this frame; taps on the panel go to the ads.
    frame_input route(frame_input in, ad_layer* ads, const world& w);

private:
    bool m_panel_press = false;
};

}
