// Stroke scripts of the eighteen Tamil consonants, each with its pulli as the
// final dot F. All but mei_2 hide the pulli at F-3 and, before the trail at
// F-2, tint entry F (one past the pulli) to 0. Entries written n_plus(k)
// follow the touched dot N; the others are fixed entry numbers.
#include "glyphs/glyph_tables.h"

namespace bram {

namespace {

// The pulli is a stroke of its own, one dot long, so the stroke before it ends at F-1. For mei_5,
// F is 12: dot 9 hides entry 11, which is dot 12, the pulli, and dot 10 hides entry 12 before the
// trail. Its ends come out as 5 and 11, since derive_expectations drops 12 for not being below F.
// If F changes, three numbers move with it: the dot F-3, the dot F-2 and the fixed entry F.
std::vector<glyph_row> build()
{
    // Five-field rows follow the member order of glyph_row, with this name as the third. It equals
    // the `controller` of the "mei_" family, and the two have to be changed together.
    constexpr std::string_view ctl = "mei_cmn";
    // Rows 1, 3 and 6 also have an after_trail group at F-2. In mei_1 and mei_6 it hides both F-1
    // and F, while in mei_3 it hides only F. An end may also rest on a single group: in mei_1, end
    // 3 comes from dot 2 alone, by n_plus(1), and in mei_2, end 16 comes from dot 14 alone, by
    // n_plus(2). The show steps name entries that must start inactive on the screen, such as 14
    // and 16 for mei_1, brought in at dot 13.
    return {
        {"mei_1_Init", "mei_1", ctl, 22, { // k
            after_trail({2, 5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            after_trail({4, 19}, {alpha(n_plus(2), 0)}),
            after_trail({13}, {show(14), show(16)}),
            before_trail({20}, {alpha(at_entry(21), 0), alpha(at_entry(22), 0)}),
            after_trail({20}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"mei_2_Init", "mei_2", ctl, 20, { // ṅ
            after_trail({2, 5, 7, 12, 14}, {alpha(n_plus(2), 0)}),
            after_trail({3, 6, 8, 13}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"mei_3_Init", "mei_3", ctl, 21, { // c
            after_trail({2, 5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            after_trail({4, 18}, {alpha(n_plus(2), 0)}),
            after_trail({12}, {show(15), show(17)}),
            before_trail({19}, {alpha(at_entry(21), 0)}),
            after_trail({19}, {alpha(n_plus(2), 0)}),
        }},
        {"mei_4_Init", "mei_4", ctl, 34, { // ñ
            after_trail({12, 15, 31}, {alpha(n_plus(2), 0)}),
            after_trail({13, 16}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({32}, {alpha(at_entry(34), 0)}),
        }},
        {"mei_5_Init", "mei_5", ctl, 12, { // ṭ
            after_trail({3, 9}, {alpha(n_plus(2), 0)}),
            after_trail({4}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({10}, {alpha(at_entry(12), 0)}),
        }},
        {"mei_6_Init", "mei_6", ctl, 45, { // ṇ
            after_trail({22}, {show(23)}),
            after_trail({33}, {show(34)}),
            after_trail({38, 42}, {alpha(n_plus(2), 0)}),
            after_trail({39}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({43}, {alpha(at_entry(45), 0)}),
            after_trail({43}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"mei_7_Init", "mei_7", ctl, 28, { // t
            after_trail({2, 5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            after_trail({4, 25}, {alpha(n_plus(2), 0)}),
            after_trail({14}, {show(15), show(16)}),
            before_trail({26}, {alpha(at_entry(28), 0)}),
        }},
        {"mei_8_Init", "mei_8", ctl, 26, { // n
            after_trail({3, 7, 11, 23}, {alpha(n_plus(2), 0)}),
            after_trail({4, 8, 12}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({24}, {alpha(at_entry(26), 0)}),
        }},
        {"mei_9_Init", "mei_9", ctl, 18, { // p
            after_trail({4, 10, 15}, {alpha(n_plus(2), 0)}),
            after_trail({5, 11}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({16}, {alpha(at_entry(18), 0)}),
        }},
        {"mei_10_Init", "mei_10", ctl, 23, { // m
            after_trail({4, 20}, {alpha(n_plus(2), 0)}),
            after_trail({5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({21}, {alpha(at_entry(23), 0)}),
        }},
        {"mei_11_Init", "mei_11", ctl, 25, { // y
            after_trail({11, 17, 22}, {alpha(n_plus(2), 0)}),
            after_trail({12, 18}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({23}, {alpha(at_entry(25), 0)}),
        }},
        {"mei_12_Init", "mei_12", ctl, 21, { // r
            after_trail({4, 9, 18}, {alpha(n_plus(2), 0)}),
            after_trail({5, 10}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({19}, {alpha(at_entry(21), 0)}),
        }},
        {"mei_13_Init", "mei_13", ctl, 25, { // l
            after_trail({22}, {alpha(n_plus(2), 0)}),
            before_trail({23}, {alpha(at_entry(25), 0)}),
        }},
        {"mei_14_Init", "mei_14", ctl, 32, { // v
            after_trail({20, 24, 29}, {alpha(n_plus(2), 0)}),
            after_trail({21, 25}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({30}, {alpha(at_entry(32), 0)}),
        }},
        {"mei_15_Init", "mei_15", ctl, 33, { // ḻ
            after_trail({4, 23, 30}, {alpha(n_plus(2), 0)}),
            after_trail({5, 24}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({31}, {alpha(at_entry(33), 0)}),
        }},
        {"mei_16_Init", "mei_16", ctl, 33, { // ḷ
            after_trail({19, 25, 30}, {alpha(n_plus(2), 0)}),
            after_trail({20, 26}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({31}, {alpha(at_entry(33), 0)}),
        }},
        {"mei_17_Init", "mei_17", ctl, 27, { // ṟ
            after_trail({10, 24}, {alpha(n_plus(2), 0)}),
            after_trail({11}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({25}, {alpha(at_entry(27), 0)}),
        }},
        {"mei_18_Init", "mei_18", ctl, 37, { // ṉ
            after_trail({25}, {show(26)}),
            after_trail({29, 34}, {alpha(n_plus(2), 0)}),
            after_trail({30}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({35}, {alpha(at_entry(37), 0)}),
        }},
    };
}

}

// Row order is screen order, mei_1 to mei_18. find_glyph_screen accepts numbers up to the family's
// `count` of 18 without looking at this table, so a new row is not reachable by its number until
// `count` is raised, and `texts` needs a word for it.
const std::vector<glyph_row>& tamil_consonant_rows()
{
    // The initialiser runs once, on the first call, and later calls return the same vector.
    // all_glyph_rows() copies from it, so a row found through find_glyph_row has a different
    // address from the one here.
    static const std::vector<glyph_row> rows = build();
    return rows;
}

}
