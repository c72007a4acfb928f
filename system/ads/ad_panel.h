#pragma once
// A panel an ad puts over the whole window, described plainly for whoever
// draws it: rectangles in pixels from the top left, and the ad unit to name.
#include <string>

namespace bram {

struct panel_rect {
    float x = 0, y = 0, width = 0, height = 0; // pixels, origin at the top left
    bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct ad_panel_layout {
    panel_rect panel;        // the whole window
    panel_rect close_button; // a square in the top right corner
};

// The panel on show.
struct ad_panel_view {
    ad_panel_layout layout;
    std::string unit;
};

}
