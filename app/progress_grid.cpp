#include "app/progress_grid.h"

#include "navigation/progress_families.h"

namespace bram {

look::progress_grid progress_grid_of_families()
{
    look::progress_grid grid;
    for (const auto& f : progress_families()) {
        look::progress_row row{.label = f.label, .glyphs = {}};
        for (const auto& glyph : f.glyphs)
            row.glyphs.push_back(
                {.screen = glyph.screen, .caption = glyph.text.empty() ? std::to_string(glyph.number) : glyph.text});
        grid.push_back(std::move(row));
    }
    return grid;
}

}
