#include "navigation/panel_layout.h"

#include <algorithm>

namespace bram {

namespace {

constexpr float title_band = 0.9f;   // the title's line above the rows
constexpr float label_column = 2.3f; // a row's label and neatness, left of its cells
constexpr float row_gap = 0.14f;
// A row is at least as tall as its label over its neatness.
constexpr float least_row = 1.05f;
constexpr float largest_row_cell = 1.0f;
constexpr float smallest_cell = 0.45f;
constexpr float largest_family_cell = 2.4f;
constexpr float cell_step = 0.01f;
// A glyph's text takes at most this share of its cell's width.
constexpr float text_share = 0.85f;

// The text of a family's cells: a share of the cell's height, narrowed for
// wide glyphs, never under min_text.
float cell_text(float cell, float share, float widest_em)
{
    const float by_height = cell * share;
    const float by_width = widest_em > 0 ? cell * text_share / widest_em : by_height;
    return std::max(min_text, std::min(by_height, by_width));
}

// A cell as wide as its glyph text needs, at least square.
float cell_width(float cell, float text, float widest_em) { return std::max(cell, text * widest_em / text_share); }

cell_grid row_grid(float cell, float cells_w, const family_size& f, float& text)
{
    text = cell_text(cell, 0.55f, f.widest_em);
    cell_grid g;
    g.cell_h = cell;
    g.cell_w = cell_width(cell, text, f.widest_em);
    g.columns = std::max(1, static_cast<int>(cells_w / g.cell_w));
    return g;
}

float row_height(const cell_grid& g, int count) { return std::max(least_row, static_cast<float>(g.lines(count)) * g.cell_h); }

}

rows_layout lay_out_rows(const panel_rect& area, std::span<const family_size> families)
{
    rows_layout out;
    out.title_y = area.top - title_band / 2;
    const float top = area.top - title_band;
    const float cells_w = std::max(smallest_cell, area.width() - label_column);
    // The largest cells with which every row fits; the smallest when none do.
    float cell = largest_row_cell;
    for (; cell > smallest_cell; cell -= cell_step) {
        float total = row_gap * static_cast<float>(std::max<std::size_t>(families.size(), 1) - 1);
        for (const family_size& f : families) {
            float text = 0;
            total += row_height(row_grid(cell, cells_w, f, text), f.count);
        }
        if (total <= top - area.bottom)
            break;
    }
    float y = top;
    for (const family_size& f : families) {
        row_place r;
        r.cells = row_grid(std::max(cell, smallest_cell), cells_w, f, r.text);
        const float h = row_height(r.cells, f.count);
        r.block = {area.left, y - h, area.right, y};
        r.label_x = area.left + label_column / 2;
        r.label_y = y - 0.3f;
        r.neatness_y = y - 0.8f;
        r.cells.left = area.left + label_column;
        r.cells.top = y;
        out.rows.push_back(r);
        y -= h + row_gap;
    }
    return out;
}

family_layout lay_out_family(const panel_rect& area, family_size family)
{
    family_layout out;
    out.title_y = area.top - 0.45f;
    out.neatness_y = area.top - 1.05f;
    const float top = area.top - 1.45f;
    const int n = std::max(1, family.count);
    cell_grid g;
    for (float cell = largest_family_cell; cell >= smallest_cell - cell_step / 2; cell -= cell_step) {
        out.text = cell_text(cell, 0.5f, family.widest_em);
        g.cell_h = cell;
        g.cell_w = cell_width(cell, out.text, family.widest_em);
        g.columns = std::max(1, std::min(n, static_cast<int>(area.width() / g.cell_w)));
        if (static_cast<float>(g.lines(n)) * cell <= top - area.bottom)
            break;
    }
    // Centred across the area.
    g.left = area.mid_x() - static_cast<float>(g.columns) * g.cell_w / 2;
    g.top = top;
    out.cells = g;
    out.count_text = std::max(min_text, g.cell_h * 0.2f);
    return out;
}

}
