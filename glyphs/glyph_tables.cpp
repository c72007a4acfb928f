/*
 * Joins the family tables into one list and searches it by class or screen name. The list holds
 * copies, made on first use in family order. Pointers from the two finders therefore point into
 * this list, not into the family tables.
 */
#include "glyphs/glyph_tables.h"

#include "glyphs/families.h"

#include <algorithm>
#include <cctype>

namespace bram {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    // The four-iterator form returns false for different lengths. The unsigned char parameters
    // matter because tolower is undefined for negative values other than EOF.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

std::vector<glyph_row> concatenate_families()
{
    std::vector<glyph_row> all;
    for (const auto& family : glyph_families()) {
        const auto& rows = family.rows();
        all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
}

}

const std::vector<glyph_row>& all_glyph_rows()
{
    static const std::vector<glyph_row> rows = concatenate_families();
    return rows;
}

const glyph_row* find_glyph_row(std::string_view class_name)
{
    const auto& rows = all_glyph_rows();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const glyph_row& r) { return r.class_name == class_name; });
    return it == rows.end() ? nullptr : &*it;
}

const glyph_row* find_glyph_row_by_screen(std::string_view screen)
{
    const auto& rows = all_glyph_rows();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const glyph_row& r) { return same_ignoring_case(r.screen, screen); });
    return it == rows.end() ? nullptr : &*it;
}

}
