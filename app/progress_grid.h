#pragma once
// The glyphs the parents' picture of progress shows, a row a family, taken
// from the family table, and a last row for the combined letters.
#include "look/progress_picture.h"

namespace bram {

// Each family's glyphs in screen order, the one outside the walk last; a
// cell shows the glyph's text, or a shape's number.
look::progress_grid progress_grid_of_families();

}
