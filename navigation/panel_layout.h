#pragma once
// Where the parents' panel puts its parts, in world units, for the part of
// the world the screen shows: the rows of every family (a label, the
// family's neatness and its glyphs in cells, wrapped onto more lines where
// the screen is narrow), and one family's glyphs large. Every text is at
// least min_text tall, so that it stays readable on a phone; a family whose
// glyphs are wide (the Tamil vowels) gets cells wide enough for them.
#include <span>
#include <vector>

namespace bram {

// About 2.5 mm on a 6-inch phone held sideways (844 x 390 points, a view 10
// world units tall): the smallest text the panel draws.
inline constexpr float min_text = 0.38f;

struct panel_rect {
    float left = 0, bottom = 0, right = 0, top = 0;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
    float mid_x() const { return (left + right) / 2; }
    float mid_y() const { return (bottom + top) / 2; }
};

struct cell_grid {
    float cell_w = 0, cell_h = 0;
    int columns = 1;
    float left = 0, top = 0; // the first cell's top left corner
    // The middle of cell k, row by row.
    float x(int k) const { return left + (static_cast<float>(k % columns) + 0.5f) * cell_w; }
    float y(int k) const { return top - (static_cast<float>(k / columns) + 0.5f) * cell_h; }
    int lines(int count) const { return (count + columns - 1) / columns; }
};

// A family as the layout sees it: how many glyphs, and the ink width of its
// widest glyph text in ems (0 when it shows pictures).
struct family_size {
    int count = 0;
    float widest_em = 0;
};

struct row_place {
    panel_rect block; // the whole row: what a tap on it opens
    float label_x = 0, label_y = 0, neatness_y = 0;
    float text = min_text; // the height of its cells' texts
    cell_grid cells;
};

struct rows_layout {
    float title_y = 0;
    std::vector<row_place> rows;
};

// The rows of the families in the area, the title above them.
rows_layout lay_out_rows(const panel_rect& area, std::span<const family_size> families);

struct family_layout {
    float title_y = 0, neatness_y = 0;
    float text = min_text; // the glyphs' texts
    float count_text = min_text;
    cell_grid cells;
};

// One family as large as the area lets its glyphs be.
family_layout lay_out_family(const panel_rect& area, family_size family);

}
