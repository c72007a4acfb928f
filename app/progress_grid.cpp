#include "app/progress_grid.h"

#include "glyphs/families.h"
#include "glyphs/tamil_letters.h"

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
