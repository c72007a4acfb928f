#pragma once
// Where the desktop draws the cue that shows the next move: a ring round the
// dot the tracing's move_cue names, and an arrow the way the stroke goes on,
// both kept off the centres of the previewed dots. Drawing only: it reads
// the world and changes nothing. Plain C++: no SDL here.
#include "engine/entity.h"
#include "look/canvas.h"

#include <vector>

namespace bram {
class world;
}

namespace bram::look {

struct next_cue {
    entity_id dot = 0;   // the cued dot
    point at;            // the dot's centre, world units
    float dot_size = 0;  // the dot's drawn size, world units
    float ring = 0;      // the ring's measure, world units (its picture's side is 1.6 of it)
    bool has_way = false;
    point way;           // unit vector the finger goes on in, when has_way
    point arrow_at;      // the arrow's centre, world units, when has_way
    float arrow_side = 0; // the arrow picture's side, world units
    float bounce = 0;    // seconds of the bounce still to run: the dot hops and the ring flashes
};

// The cues of the world as it stands: one for each active move_cue whose dot
// is shown, then one for each active cue_mark. The ring shrinks (or grows
// round), and the arrow shrinks or moves beside the dot, where they would
// cover the centre of a previewed dot; with no room at all the arrow is left
// out.
std::vector<next_cue> next_cues(const world& w);

// The cue's measure for a dot of `dot_size` world units: the dot's size, but
// never so small that the cue on a dense letter's small dots is lost.
float cue_units(float dot_size);

// How far from the dot's centre the cue may draw, in world units: the ring
// and the arrow, turned any way, and the bounce. What redraws a changed dot
// or cue covers this.
float cue_reach(float dot_size);

// How high a bouncing dot hops, world units, with `bounce` seconds still to
// run; never more than bounce_lift_most.
float bounce_lift(float bounce, float dot_size);
float bounce_lift_most(float dot_size);

}
