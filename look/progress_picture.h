#pragma once
// The picture of progress for parents: the glyphs it is given in a grid,
// each cell coloured by how often the glyph was finished, and a bar chart of
// the completions of each of the last 30 days. Painted by the program in the
// app's own colours, for the parents' panel and for --progress-report.
// Plain C++: no SDL here.
#include "engine/completion_record.h"
#include "engine/interface_texts.h"
#include "look/canvas.h"
#include "look/text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bram::look {

// One cell of the grid: the screen its completions are recorded under and what the cell shows.
struct progress_glyph {
    std::string screen;
    std::string caption;
    // More names whose completions the cell counts with its own: a
    // consonant's cell among the combined letters counts all twelve.
    std::vector<std::string> also = {};
};

// One row of the grid: a family's short name and its glyphs in order.
struct progress_row {
    std::string label;
    std::vector<progress_glyph> glyphs;
};

using progress_grid = std::vector<progress_row>;

// How many days the bar chart shows, today the last of them.
constexpr int progress_days = 30;

// Completions of each of the last progress_days local days, oldest first,
// the last being the day of `now`; completions outside those days are left
// out. Times before 1900 or after 9999 count as the first or last second of
// those years.
std::vector<int> completions_per_day(const std::vector<completion>& record, std::int64_t now);

// The colour band of a glyph cell: 0 not yet, 1 finished, 2 from 3 times, 3 from 10 times.
int progress_band(int completions);
// The highest level a glyph was finished at, in its cell's top right corner
// (pixels): nothing for a trace, one pip for Starts, two for Write; the pips
// reach 0.53 of the cell's side to the left and 0.32 down.
void paint_level_mark(canvas& c, writing_level level, point top_right, float cell);

// The colour of a band, 0 to 3 (the parents' panel paints its cells in them too, "button:band_N").
paint progress_band_colour(int band);

canvas paint_progress(const std::vector<completion>& record, std::int64_t now, const progress_grid& grid, int width,
                      int height, text_source& text, const interface_texts* texts = nullptr);

}
