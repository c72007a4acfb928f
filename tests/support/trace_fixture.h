#pragma once
// Glyph screens built in code from the shared trace-screen layout: the
// row's dots in a plain arrangement, its expected entries inactive, dot 1
// authored done. Options change the trail length and drop entities.
#include "glyphs/expectations.h"
#include "glyphs/families.h"
#include "tools/content/glyph_geometry.h"
#include "tools/content/trace_screen.h"

#include <string>
#include <vector>

namespace bram::testing {

struct fixture_options {
    int dots = 0; // 0: the row's final dot F
    std::vector<std::string> without; // top-level entities to leave out
    bool music_on = true;
};

inline content::ojson trace_fixture(const glyph_row& row, fixture_options o = {})
{
    std::string screen(row.screen);
    auto p = content::glyph_screen_params(screen, std::string(row.class_name), find_glyph_screen(screen).number);
    p.expect = derive_expectations(row);
    auto layout = p.expect;
    if (o.dots > 0)
        layout.dot_count = o.dots;
    std::erase_if(layout.stroke_ends, [&](int e) { return e >= layout.dot_count; });
    p.dots = content::provisional_dots(layout);
    std::erase_if(p.expect.inactive_entries, [&](int k) { return k >= layout.dot_count; });
    auto doc = content::trace_screen(p);
    auto& list = doc["entities"];
    for (auto it = list.begin(); it != list.end();) {
        bool drop = false;
        for (const auto& name : o.without)
            drop = drop || (*it)["name"] == name;
        if ((*it)["name"] == "Audio_Manager" && !o.music_on)
            (*it)["components"][0]["enabled"] = false;
        it = drop ? list.erase(it) : it + 1;
    }
    return doc;
}

// The path of dot k on a fixture screen.
inline std::string dot(int k) { return "Glyph/Dots/dot_" + std::to_string(k); }

}
