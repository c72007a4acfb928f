// Stroke scripts of the ten shapes: nothing but preview cuts, all after the
// trail, with entries relative to the touched dot N.
#include "glyphs/glyph_tables.h"

namespace bram {

namespace {

// The dot lists of a shape's two groups pair up by position. Shape_1 has 4 with 5, 9 with 10 and
// 14 with 15, giving stroke ends 6, 11 and 16, and so four strokes up to F = 20. Add or move a dot
// in both lists at once.
std::vector<glyph_row> build()
{
    constexpr std::string_view ctl = "shape_cmn";
    // Shapes 7, 8 and 10 have empty scripts because they are traced in one stroke;
    // derive_expectations then returns only their dot count.
    return {
        {"shape_1_Init", "Shape_1", ctl, 20, {
            after_trail({4, 9, 14}, {alpha(n_plus(2), 0)}),
            after_trail({5, 10, 15}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"shape_2_Init", "Shape_2", ctl, 22, {
            after_trail({3, 10, 14}, {alpha(n_plus(2), 0)}),
            after_trail({4, 11, 15}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"shape_3_Init", "Shape_3", ctl, 19, {
            after_trail({5, 11}, {alpha(n_plus(2), 0)}),
            after_trail({6, 12}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"shape_4_Init", "Shape_4", ctl, 20, {
            after_trail({3, 7, 11, 15}, {alpha(n_plus(2), 0)}),
            after_trail({4, 8, 12, 16}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"shape_5_Init", "Shape_5", ctl, 18, {
            after_trail({2, 5, 8, 11, 14}, {alpha(n_plus(2), 0)}),
            after_trail({3, 6, 9, 12, 15}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"shape_6_Init", "Shape_6", ctl, 16, {
            after_trail({3, 7, 11}, {alpha(n_plus(2), 0)}),
            after_trail({4, 8, 12}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"shape_7_Init", "Shape_7", ctl, 19, {}},
        {"shape_8_Init", "Shape_8", ctl, 16, {}},
        {"shape_9_Init", "Shape_9", ctl, 22, {
            after_trail({10}, {alpha(n_plus(2), 0)}),
            after_trail({11}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"shape_10_Init", "Shape_10", ctl, 30, {}},
    };
}

}

const std::vector<glyph_row>& shape_rows()
{
    // Built on the first call and then shared; the shape family reaches it through its `rows`
    // pointer.
    static const std::vector<glyph_row> rows = build();
    return rows;
}

}
