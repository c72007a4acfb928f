#pragma once
// Where the child goes next on a glyph screen, from the dots' done flags and
// the strokes: the dot whose gate passes now, and where its cue stands. Plain
// data in and out, so the rule reads on its own.
#include <span>
#include <vector>

namespace bram {

struct next_move {
    int dot = 0;    // the dot to trace next (from 1); 0 when every dot is done
    int cue = 0;    // the dot the cue stands on; 0: no cue
    int stroke = 0; // the stroke of the cued dot (from 1)
    // The arrow runs from `way_from` to `way_to` (dots from 1); 0: no arrow.
    int way_from = 0;
    int way_to = 0;
};

// `done[k]` is the done flag of dot k+1, `strokes` the dots per stroke in
// writing order (empty: one stroke). The next dot is the first not done
// after a done one, so a dot a script marks done is passed over. Before the
// first stroke begins the cue stands on dot 1, authored done, where the
// child must begin, with the arrow towards dot 2.
next_move find_next_move(const std::vector<bool>& done, std::span<const int> strokes);

}
