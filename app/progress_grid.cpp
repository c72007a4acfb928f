#include "app/progress_grid.h"

#include "glyphs/families.h"

namespace bram {

look::progress_grid progress_grid_of_families()
{
    look::progress_grid grid;
    for (const auto& f : glyph_families()) {
        look::progress_row row{.label = std::string(f.label), .glyphs = {}};
        for (const auto& glyph : f.rows()) {
            const int number = find_glyph_screen(glyph.screen).number;
            std::string caption = family_text(f, number);
            if (caption.empty())
                caption = std::to_string(number);
            row.glyphs.push_back({.screen = std::string(glyph.screen), .caption = std::move(caption)});
        }
        grid.push_back(std::move(row));
    }
    return grid;
}

}
