/*
 * Builds the list of screen names once and looks names up in it without regard to case. The glyph
 * families supply the first part of the list and a fixed set of menus the rest; a lookup scans it
 * in that order and hands back the stored spelling.
 */
#include "navigation/screen_catalogue.h"

#include "glyphs/families.h"

#include <algorithm>
#include <cctype>

namespace bram {

const std::vector<std::string>& screen_catalogue()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& f : glyph_families()) {
            // Numbering starts at 1 and includes the count, so a count of 3 gives the prefix
            // followed by 1, 2 and 3.
            for (int k = 1; k <= f.count; ++k)
                out.push_back(std::string(f.prefix) + std::to_string(k));
            if (!f.lone.screen.empty())
                out.emplace_back(f.lone.screen);
        }
        for (const char* menu : {"Intro", "English_Intro", "English_All", "English_small_all", "Numbers_All", "Shapes_All",
                 "Tamil_All", "uyir_all", "mei_All", "uyir_mei_all", "BlackBoard", "uyir_mei_general"})
            out.push_back(menu);
        return out;
    }();
    return names;
}

std::optional<std::string> catalogue_name(std::string_view name)
{
    auto same = [name](const std::string& s) {
        // The sizes must match first, because std::equal is given no end for the second range and
        // would read past a shorter name.
        return s.size() == name.size() && std::equal(s.begin(), s.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    const auto& all = screen_catalogue();
    auto it = std::find_if(all.begin(), all.end(), same);
    if (it == all.end())
        return std::nullopt;
    return *it;
}

}
