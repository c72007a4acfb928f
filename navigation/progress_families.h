#pragma once
// What the parents see of each family, from the family table: its short
// name and its glyphs in screen order (the one outside the walk last), each
// with the screen its completions are recorded under and what shows it.
#include <string>
#include <vector>

namespace bram {

struct progress_glyph_entry {
    std::string screen;
    std::string text; // the glyph's text; empty for a shape
    int number = 0;   // the glyph's number in its family; a shape's picture is "shape:N"
};

struct progress_family {
    std::string label;
    std::vector<progress_glyph_entry> glyphs;
};

const std::vector<progress_family>& progress_families();

}
