#include "app/progress_grid.h"

#include "glyphs/tamil_letters.h"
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
    // The combined letters, written on the black board: a cell a consonant,
    // counting its twelve letters, shown by the consonant with no sign.
    constexpr int vowels = combined_letter_count / 18;
    look::progress_row combined{.label = "உயிர்மெய்", .glyphs = {}};
    for (int first = 1; first <= combined_letter_count; first += vowels) {
        look::progress_glyph cell{.screen = combined_letter_name(first), .caption = combined_letter(first)};
        for (int n = first + 1; n < first + vowels; ++n)
            cell.also.push_back(combined_letter_name(n));
        combined.glyphs.push_back(std::move(cell));
    }
    grid.push_back(std::move(combined));
    return grid;
}

}
