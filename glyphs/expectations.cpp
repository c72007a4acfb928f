/*
 * Works out from a glyph's stroke script what its screen has to provide, and writes the results
 * for all glyphs as JSON. derive_expectations goes through the groups of a row, collects stroke
 * ends and shown entries, then drops ends outside the glyph and puts both lists in order.
 * expectations_json runs it on each row of all_glyph_rows() and prints one object per line.
 */
#include "glyphs/expectations.h"

#include "glyphs/glyph_tables.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace bram {

namespace {

bool hides(const script_step& s)
{
    // The kind must be tested too, because show, lock and done steps also carry alpha 0.
    return s.kind == step_kind::alpha && s.alpha == 0;
}

bool hides_relative(const std::vector<script_step>& steps, int offset)
{
    return std::any_of(steps.begin(), steps.end(), [&](const script_step& s) {
        return hides(s) && s.entry.base == entry_base::relative && s.entry.value == offset;
    });
}

// The stroke ends that one group produces when it runs at dot d.
void add_stroke_ends(const script_group& g, int d, std::vector<int>& ends)
{
    // Hiding d+1 already stops the preview there, so a hidden d+2 in the same group adds no end:
    // dot 12 hiding 13 and 14 gives only 13.
    if (hides_relative(g.steps, 1))
        ends.push_back(d + 1);
    else if (hides_relative(g.steps, 2))
        ends.push_back(d + 2);
    for (const auto& s : g.steps)
        if (hides(s) && s.entry.base == entry_base::absolute && s.entry.value > d)
            ends.push_back(s.entry.value);
}

void sort_unique(std::vector<int>& v)
{
    std::sort(v.begin(), v.end());
    // std::unique removes only neighbouring duplicates, hence the sort first.
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}

glyph_expectations derive_expectations(const glyph_row& row)
{
    glyph_expectations e;
    e.dot_count = row.final_dot;
    for (const auto& g : row.script) {
        for (int d : g.dots)
            add_stroke_ends(g, d, e.stroke_ends);
        // An entry at or past F is not a dot of an F-dot screen.
        for (const auto& s : g.steps)
            if (s.kind == step_kind::show && s.entry.value < row.final_dot)
                e.inactive_entries.push_back(s.entry.value);
    }
    // The small i has F = 7 and hides entry 7 at dot 5; that end is dropped and 6 remains.
    std::erase_if(e.stroke_ends, [&](int end) { return end >= row.final_dot; });
    sort_unique(e.stroke_ends);
    sort_unique(e.inactive_entries);
    return e;
}

std::string expectations_json()
{
    std::string out = "{\"glyphs\":[";
    const char* separator = "\n";
    for (const auto& row : all_glyph_rows()) {
        const auto e = derive_expectations(row);
        // ordered_json keeps the keys in insertion order, where plain json would sort them.
        nlohmann::ordered_json g;
        g["class"] = std::string(row.class_name);
        g["screen"] = std::string(row.screen);
        g["controller"] = std::string(row.controller);
        g["dots"] = e.dot_count;
        g["stroke_ends"] = e.stroke_ends;
        g["inactive_entries"] = e.inactive_entries;
        out += separator;
        out += g.dump();
        separator = ",\n";
    }
    out += "\n]}\n";
    return out;
}

}
