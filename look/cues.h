#pragma once
// Where the desktop draws the cue that shows the next move: around every
// dot previewed first (tint alpha 100), with the way the stroke goes on
// from it. Drawing only: it reads the dots and changes nothing. Plain C++:
// no SDL here.
#include "look/canvas.h"

#include <vector>

namespace bram {
class world;
}

namespace bram::look {

struct next_cue {
    point at;            // the dot's centre, world units
    float dot_size = 0;  // the dot's drawn size, world units
    bool has_way = false;
    point way;           // unit vector the finger goes on in, when has_way
};

// The cues of the world as it stands. The way points to the dot after the
// cued one when that dot is previewed too (the stroke goes on), else it
// carries on from the dot before (the stroke ends at the cued dot). Every
// active cue_mark adds its own cue after the dots'.
std::vector<next_cue> next_cues(const world& w);

// The cue's measure for a dot of `dot_size` world units: the dot's size, but
// never so small that the cue on a dense letter's small dots is lost.
float cue_units(float dot_size);

// How far from the dot's centre the cue may draw, in world units: the ring
// and the arrow, turned any way. What redraws a changed dot covers this.
float cue_reach(float dot_size);

}
