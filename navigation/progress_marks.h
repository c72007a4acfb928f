#pragma once
// What the parents' panel shows of the record, as components on its parts,
// so that dumps read the rows and the marks as the panel has them.
#include "engine/component.h"

#include <string>
#include <string_view>

namespace bram {

// One family's row (or its large view).
class progress_row : public component {
public:
    static constexpr std::string_view type_name = "progress_row";
    std::string family;   // the family's short name ("A-Z")
    int glyphs = 0;       // how many glyphs it shows
    int finished = 0;     // how many of them were finished at least once
    std::string neatness; // the words for the neatness of its traces
    void visit_fields(field_visitor& v) override
    {
        v.internal("family", family);
        v.internal("glyphs", glyphs);
        v.internal("finished", finished);
        v.internal("neatness", neatness);
    }
};

// One glyph's cell: how often it was finished and the colour band that shows it.
class progress_cell : public component {
public:
    static constexpr std::string_view type_name = "progress_cell";
    std::string screen;
    int completions = 0;
    int band = 0; // 0 not yet, 1 finished, 2 from 3 times, 3 from 10 times
    std::string level; // the highest level it was finished at ("trace", "starts", "write"); empty when never
    void visit_fields(field_visitor& v) override
    {
        v.internal("screen", screen);
        v.internal("completions", completions);
        v.internal("band", band);
        v.internal("level", level);
    }
};

}
