#pragma once
// What the authored screen of a glyph must look like for its stroke script
// to work, derived from the glyph's row: how many dots it traces, where its
// strokes end (so the dot layout can break there) and which trail entries
// must start inactive (those that a show step brings in).
#include "glyphs/stroke_script.h"

#include <string>
#include <vector>

namespace bram {

struct glyph_expectations {
    int dot_count = 0;                 // the final dot F
    std::vector<int> stroke_ends;      // dots E that end a stroke before F, ascending
    std::vector<int> inactive_entries; // trail entries below F named by show steps, ascending
};

// Stroke ends follow from the steps that hide preview dots: at dot d, hiding
// entry d+1 (the dot two ahead) stops the preview at dot d+1; hiding only
// entry d+2 stops it at d+2; hiding a fixed entry k > d stops it at k.
// Ends at or past F are not strokes of the traced glyph.
glyph_expectations derive_expectations(const glyph_row& row);

// The expectations of all glyphs, in the order of all_glyph_rows(), as a JSON
// document {"glyphs":[{"class":..,"screen":..,"controller":..,"dots":..,
// "stroke_ends":[..],"inactive_entries":[..]}, ..]} with one glyph per line.
std::string expectations_json();

}
