#pragma once
// One row per traced glyph class, grouped by family. Each family table is
// built once on first use and lives for the rest of the program.
#include "glyphs/stroke_script.h"

#include <string_view>
#include <vector>

namespace bram {

const std::vector<glyph_row>& english_capital_rows(); // A to Z
const std::vector<glyph_row>& english_small_rows();   // a to z
const std::vector<glyph_row>& number_rows();          // 1 to 10
const std::vector<glyph_row>& shape_rows();           // shapes 1 to 10
const std::vector<glyph_row>& tamil_vowel_rows();     // 12 vowels, then the aytham
const std::vector<glyph_row>& tamil_consonant_rows(); // 18 consonants

// All 103 rows, in the order of the family table (glyphs/families.h).
const std::vector<glyph_row>& all_glyph_rows();

// The row of a glyph class, matched exactly; nullptr when there is none.
const glyph_row* find_glyph_row(std::string_view class_name);

// The row whose screen this is, the name matched without regard to case;
// nullptr when no traced glyph runs on that screen.
const glyph_row* find_glyph_row_by_screen(std::string_view screen);

}
