#include "navigation/panel_layout.h"

#include <algorithm>

namespace bram {

namespace {

constexpr float title_band = 0.9f;   // the title's line above the rows
constexpr float label_column = 2.3f; // a row's label and neatness, left of its cells
constexpr float row_gap = 0.14f;
// A row is at least as tall as its label over its neatness.
constexpr float least_row = 0.95f;
constexpr float largest_row_cell = 1.0f;
constexpr float smallest_cell = 0.45f;
constexpr float largest_family_cell = 2.4f;
constexpr float cell_step = 0.01f;

float row_height(const cell_grid& g, int count) { return std::max(least_row, static_cast<float>(g.lines(count)) * g.cell); }

}

rows_layout lay_out_rows(const panel_rect& area, std::span<const int> counts)
{
    rows_layout out;
    out.title_y = area.top - title_band / 2;
    const float top = area.top - title_band;
    const float cells_w = std::max(smallest_cell, area.width() - label_column);
    // The largest cells with which every row fits; the smallest when none do.
    cell_grid g;
    for (float cell = largest_row_cell; cell >= smallest_cell - cell_step / 2; cell -= cell_step) {
        g.cell = cell;
        g.columns = std::max(1, static_cast<int>(cells_w / cell));
        float total = 0;
        for (int n : counts)
            total += row_height(g, n);
        total += row_gap * static_cast<float>(std::max<std::size_t>(counts.size(), 1) - 1);
        if (total <= top - area.bottom)
            break;
    }
    out.text = std::max(min_text, g.cell * 0.55f);
    float y = top;
    for (int n : counts) {
        row_place r;
        const float h = row_height(g, n);
        r.block = {area.left, y - h, area.right, y};
        r.label_x = area.left + label_column / 2;
        r.label_y = y - 0.3f;
        r.neatness_y = y - 0.72f;
        r.cells = g;
        r.cells.left = area.left + label_column;
        r.cells.top = y;
        out.rows.push_back(r);
        y -= h + row_gap;
    }
    return out;
}

family_layout lay_out_family(const panel_rect& area, int count)
{
    family_layout out;
    out.title_y = area.top - 0.45f;
    out.neatness_y = area.top - 1.05f;
    const float top = area.top - 1.45f;
    const int n = std::max(1, count);
    cell_grid g;
    for (float cell = largest_family_cell; cell >= smallest_cell - cell_step / 2; cell -= cell_step) {
        g.cell = cell;
        g.columns = std::max(1, std::min(n, static_cast<int>(area.width() / cell)));
        if (static_cast<float>(g.lines(n)) * cell <= top - area.bottom)
            break;
    }
    // Centred across the area.
    g.left = area.mid_x() - static_cast<float>(g.columns) * g.cell / 2;
    g.top = top;
    out.cells = g;
    out.text = std::max(min_text, g.cell * 0.5f);
    out.count_text = std::max(min_text, g.cell * 0.2f);
    return out;
}

}
