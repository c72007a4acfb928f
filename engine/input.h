#pragma once
// What a backend hands the engine for one frame.
#include "engine/geometry.h"

#include <string>
#include <vector>

namespace bram {

enum class pointer_event { down, move, up };

// One pointer sample, in screen pixels with the origin at the bottom left.
struct pointer_sample {
    pointer_event kind = pointer_event::move;
    vec2 screen;
};

struct frame_input {
    std::vector<pointer_sample> pointer; // in the order they happened
    bool back_key = false;               // key code 27 went down this frame
};

// The primary pointer as the per-frame steps see it.
struct pointer_state {
    bool went_down = false; // during this frame
    bool went_up = false;   // during this frame
    bool held = false;
    vec2 screen; // last known position
};

// The record of what the logic asked of the platform: URLs, ads, share, quit.
struct platform_call {
    std::string kind;
    std::string detail;
};

}
