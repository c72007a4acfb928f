// Stroke scripts of the numbers 1 to 10. Only the 4 has a step: it brings
// in the dot that starts its second stroke.
#include "glyphs/glyph_tables.h"

namespace bram {

namespace {

std::vector<glyph_row> build()
{
    constexpr std::string_view ctl = "numbers_cmn";
    return {
        {"numbers_Init", "Number_1", ctl, 6, {}},
        {"numbers_2_Init", "Number_2", ctl, 17, {}},
        {"numbers_3_Init", "Number_3", ctl, 18, {}},
        {"numbers_4_Init", "Number_4", ctl, 19, {
            before_trail({13}, {show(14)}),
        }},
        {"numbers_5_Init", "Number_5", ctl, 18, {}},
        {"numbers_6_Init", "Number_6", ctl, 19, {}},
        {"numbers_7_Init", "Number_7", ctl, 13, {}},
        {"numbers_8_Init", "Number_8", ctl, 23, {}},
        {"numbers_9_Init", "Number_9", ctl, 19, {}},
        {"numbers_10_Init", "Number_10", ctl, 24, {}},
    };
}

}

const std::vector<glyph_row>& number_rows()
{
    static const std::vector<glyph_row> rows = build();
    return rows;
}

}
