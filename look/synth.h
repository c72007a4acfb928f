#pragma once
// The app's sounds, made in code at start-up: mono samples in -1..1 at the
// given rate. Plain C++: no SDL here.
#include <vector>

namespace bram::look {

// A gentle melody of a few seconds that loops without a seam: the tails of
// its last notes wrap around into its start.
std::vector<float> synth_music(int rate);
// A bell-like ding for each lit dot.
std::vector<float> synth_chime(int rate);
// A short rising arpeggio for a finished glyph.
std::vector<float> synth_cheer(int rate);

}
