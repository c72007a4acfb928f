/*
 * Turns the glyph family table into the labels and glyph entries the parents see, keeping the
 * table's order.
 */
#include "navigation/progress_families.h"

#include "glyphs/families.h"

namespace bram {

const std::vector<progress_family>& progress_families()
{
    // Built on the first call and then kept, so later calls return the same list.
    static const std::vector<progress_family> families = [] {
        std::vector<progress_family> out;
        for (const auto& f : glyph_families()) {
            progress_family row{.label = std::string(f.label), .glyphs = {}};
            for (const auto& glyph : f.rows()) {
                const int number = find_glyph_screen(glyph.screen).number;
                row.glyphs.push_back({.screen = std::string(glyph.screen), .text = family_text(f, number), .number = number});
            }
            out.push_back(std::move(row));
        }
        return out;
    }();
    return families;
}

}
