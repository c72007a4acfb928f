#pragma once
// While the desktop ad stand-in's panel shows it takes every touch and the
// app sees none; a press the app held when the panel came up is let go, and
// the rest of the press that closed the panel is not the app's either.
#include "engine/input.h"

namespace bram {

class desktop_ad_sdk;
class world;

class ad_panel_router {
public:
    // The input the app is to see this frame; taps on the panel go to the SDK.
    frame_input route(frame_input in, desktop_ad_sdk* ads, const world& w);

private:
    bool m_panel_press = false;
};

}
