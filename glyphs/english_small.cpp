// Stroke scripts of the English small letters a to z. Entries written
// n_plus(k) follow the touched dot N; the others are fixed entry numbers.
#include "glyphs/glyph_tables.h"

namespace bram {

namespace {

// The rows stand in letter order, from English_Small_1 to English_Small_26. A stroke end is
// written as two after_trail groups on neighbouring dots that both hide the same entry. In the a,
// dot 11 hides entry 11+2 = 13, and dot 12 hides entries 12+1 = 13 and 12+2 = 14. Entry 13 is dot
// 14, so the preview stops at dot 13 on both touches. Move both dots together: with 10 and 12
// instead, derive_expectations would report two ends, 12 and 13.
std::vector<glyph_row> build()
{
    // The rows keep views, not copies, of these names. That works after build() returns because
    // string literals live for the whole program. The name has to equal a row of
    // trace_controller_rows(), which find_trace_controller matches exactly.
    constexpr std::string_view ctl = "english_cmn";
    // Steps run in the order written: at dot 4 of the m, entry 6 is set to alpha 0 and then shown.
    // Its groups list two dots each, so entries 6 and 14 are named at both strokes, and the ends
    // come out as 6 and 14. The i and j also hide entries before the trail, by fixed number: at
    // dot 5 of the i that is entry 7, the same one n_plus(2) gives after the trail. An empty
    // script, as for c, o and s, means one unbroken stroke with nothing to show.
    return {
        {"english_small_1_init", "English_Small_1", ctl, 15, { // a
            after_trail({11}, {alpha(n_plus(2), 0)}),
            after_trail({12}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_2_init", "English_Small_2", ctl, 19, { // b
            after_trail({6}, {alpha(n_plus(2), 0)}),
            after_trail({7}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_3_init", "English_Small_3", ctl, 12, {}}, // c
        {"english_small_4_init", "English_Small_4", ctl, 18, { // d
            after_trail({9}, {alpha(n_plus(2), 0)}),
            after_trail({10}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_5_init", "English_Small_5", ctl, 17, { // e
            after_trail({2}, {alpha(n_plus(2), 0)}),
            after_trail({3}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_6_init", "English_Small_6", ctl, 15, { // f
            after_trail({9}, {alpha(n_plus(2), 0), show(12)}),
            after_trail({10}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_7_init", "English_Small_7", ctl, 22, { // g
            after_trail({9}, {alpha(n_plus(2), 0)}),
            after_trail({10}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_8_init", "English_Small_8", ctl, 17, { // h
            after_trail({6}, {alpha(n_plus(2), 0)}),
            after_trail({7}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_9_init", "English_Small_9", ctl, 7, { // i
            after_trail({4}, {alpha(n_plus(2), 0)}),
            before_trail({5}, {alpha(at_entry(7), 0)}),
            after_trail({5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_10_init", "English_Small_10", ctl, 12, { // j
            after_trail({9}, {alpha(n_plus(2), 0)}),
            before_trail({10}, {alpha(at_entry(11), 0), alpha(at_entry(12), 0)}),
            after_trail({10}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_11_init", "English_Small_11", ctl, 17, { // k
            after_trail({6, 10}, {alpha(n_plus(2), 0), show(11)}),
            after_trail({7, 11}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_12_init", "English_Small_12", ctl, 8, { // l
            after_trail({10}, {alpha(n_plus(2), 0), show(11)}),
            after_trail({11}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_13_init", "English_Small_13", ctl, 25, { // m
            after_trail({4, 12}, {alpha(n_plus(2), 0), show(6)}),
            after_trail({5, 13}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0), show(14)}),
        }},
        {"english_small_14_init", "English_Small_14", ctl, 15, { // n
            after_trail({4}, {alpha(n_plus(2), 0), show(6)}),
            after_trail({5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0), show(14)}),
        }},
        {"english_small_15_init", "English_Small_15", ctl, 14, {}}, // o
        {"english_small_16_init", "English_Small_16", ctl, 19, { // p
            after_trail({6}, {alpha(n_plus(2), 0), show(6)}),
            after_trail({7}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0), show(8), show(18)}),
        }},
        {"english_small_17_init", "English_Small_17", ctl, 19, { // q
            after_trail({7}, {alpha(n_plus(2), 0)}),
            after_trail({8}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0), show(9)}),
        }},
        {"english_small_18_init", "English_Small_18", ctl, 11, { // r
            after_trail({4}, {alpha(n_plus(2), 0)}),
            after_trail({5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_19_init", "English_Small_19", ctl, 16, {}}, // s
        {"english_small_20_init", "English_Small_20", ctl, 13, { // t
            after_trail({6}, {alpha(n_plus(2), 0)}),
            after_trail({7}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0), show(10)}),
        }},
        {"english_small_21_init", "English_Small_21", ctl, 15, { // u
            after_trail({7}, {alpha(n_plus(2), 0)}),
            after_trail({8}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0), show(12)}),
        }},
        {"english_small_22_init", "English_Small_22", ctl, 11, { // v
            after_trail({4}, {alpha(n_plus(2), 0)}),
            after_trail({5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_23_init", "English_Small_23", ctl, 19, { // w
            after_trail({4, 8, 12}, {alpha(n_plus(2), 0)}),
            after_trail({5, 9, 13}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            after_trail({10}, {show(10)}),
        }},
        {"english_small_24_init", "English_Small_24", ctl, 14, { // x
            after_trail({5}, {alpha(n_plus(2), 0)}),
            after_trail({6}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0), show(10)}),
        }},
        {"english_small_25_init", "English_Small_25", ctl, 15, { // y
            after_trail({4}, {alpha(n_plus(2), 0)}),
            after_trail({5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_small_26_init", "English_Small_26", ctl, 16, { // z
            after_trail({3, 10}, {alpha(n_plus(2), 0)}),
            after_trail({4, 11}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
    };
}

}

// The "a-z" family holds this function as its `rows` pointer, and all_glyph_rows() appends the
// result to the combined list. Adding or removing a row also means changing that family's `count`
// and `texts`.
const std::vector<glyph_row>& english_small_rows()
{
    // Building on the first call avoids depending on the initialisation order of globals in other
    // source files, and the language guarantees that concurrent first calls run build() once. The
    // table is const and never rebuilt, so references to its rows stay valid until static objects
    // are destroyed at exit.
    static const std::vector<glyph_row> rows = build();
    return rows;
}

}
