// Stroke scripts of the English capital letters A to Z. Entries written
// n_plus(k) follow the touched dot N; the others are fixed entry numbers.
#include "glyphs/glyph_tables.h"

namespace bram {

namespace {

// Most letters repeat one pair of after_trail rules on two consecutive dots: the first sets the
// alpha of the entry two ahead to 0, the second does so for the entries one and two ahead. For A,
// dot 6 acts on entry 8 and dot 7 on 8 and 9; dot 13 acts on 15 and dot 14 on 15 and 16. A list of
// dots in one rule therefore stands for separate places in the glyph, not for a combination. When
// a dot number moves, its partner in the second rule has to move with it, or the two no longer
// meet on the same entry.
std::vector<glyph_row> build()
{
    // Shared by all 26 rows, and the same text as the controller class name, so a change here has
    // to go together with the controller's.
    constexpr std::string_view ctl = "english_cmn";
    // Rows run in alphabet order, and both strings of a row carry the letter's place, 1 for A to
    // 26 for Z. C, G, O, S, U and V have no rules of their own. The before_trail rules use fixed
    // entry numbers, so they do not shift with the dot: in X, dot 8 shows entry 10, and in I, dot
    // 7 shows entry 8 and also carries a lock. In M, dot 6 shows entry 7 first, and its after rule
    // then sets the alpha of 7 and 8 to 0.
    return {
        {"english_1_init", "English_1", ctl, 17, { // A
            after_trail({6, 13}, {alpha(n_plus(2), 0)}),
            after_trail({7, 14}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_2_init", "English_2", ctl, 22, { // B
            after_trail({5}, {alpha(n_plus(2), 0)}),
            after_trail({6}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({14}, {show(14), show(15), show(16)}),
        }},
        {"english_3_init", "English_3", ctl, 12, {}}, // C
        {"english_4_init", "English_4", ctl, 14, { // D
            after_trail({4}, {alpha(n_plus(2), 0)}),
            after_trail({5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_5_init", "English_5", ctl, 15, { // E
            after_trail({5, 8, 10}, {alpha(n_plus(2), 0)}),
            after_trail({6, 9, 11}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_6_init", "English_6", ctl, 12, { // F
            after_trail({5, 8}, {alpha(n_plus(2), 0)}),
            after_trail({6, 9}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_7_init", "English_7", ctl, 18, {}}, // G
        {"english_8_init", "English_8", ctl, 17, { // H
            after_trail({5, 12}, {alpha(n_plus(2), 0)}),
            after_trail({6, 13}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_9_init", "English_9", ctl, 13, { // I
            after_trail({5, 8}, {alpha(n_plus(2), 0)}),
            after_trail({6, 9}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({7}, {show(8), lock(0)}),
            before_trail({10}, {show(11)}),
        }},
        {"english_10_init", "English_10", ctl, 14, { // J
            after_trail({3}, {alpha(n_plus(2), 0)}),
            after_trail({4}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_11_init", "English_11", ctl, 15, { // K
            after_trail({5, 9}, {alpha(n_plus(2), 0)}),
            after_trail({6, 10}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_12_init", "English_12", ctl, 11, { // L
            after_trail({5}, {alpha(n_plus(2), 0)}),
            after_trail({6}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_13_init", "English_13", ctl, 27, { // M
            after_trail({5, 12, 19}, {alpha(n_plus(2), 0)}),
            before_trail({6}, {show(7)}),
            after_trail({6}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            after_trail({13, 20}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_14_init", "English_14", ctl, 20, { // N
            after_trail({5, 12}, {alpha(n_plus(2), 0)}),
            after_trail({6}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({13}, {show(14)}),
            after_trail({13}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_15_init", "English_15", ctl, 15, {}}, // O
        {"english_16_init", "English_16", ctl, 14, { // P
            after_trail({5}, {alpha(n_plus(2), 0)}),
            after_trail({6}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_17_init", "English_17", ctl, 18, { // Q
            after_trail({13}, {alpha(n_plus(2), 0)}),
            after_trail({14}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({15}, {show(16)}),
        }},
        {"english_18_init", "English_18", ctl, 20, { // R
            after_trail({5, 14}, {alpha(n_plus(2), 0)}),
            after_trail({6, 15}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_19_init", "English_19", ctl, 15, {}}, // S
        {"english_20_init", "English_20", ctl, 11, { // T
            after_trail({3}, {alpha(n_plus(2), 0)}),
            after_trail({4}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_21_init", "English_21", ctl, 14, {}}, // U
        {"english_22_init", "English_22", ctl, 11, {}}, // V
        {"english_23_init", "English_23", ctl, 21, { // W
            after_trail({4, 9, 14}, {alpha(n_plus(2), 0)}),
            after_trail({5, 10, 15}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_24_init", "English_24", ctl, 14, { // X
            after_trail({5}, {alpha(n_plus(2), 0)}),
            after_trail({6}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            before_trail({8}, {show(10)}),
        }},
        {"english_25_init", "English_25", ctl, 12, { // Y
            after_trail({2}, {alpha(n_plus(2), 0)}),
            after_trail({3}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"english_26_init", "English_26", ctl, 15, { // Z
            after_trail({3, 10}, {alpha(n_plus(2), 0)}),
            after_trail({4, 11}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
    };
}

}

const std::vector<glyph_row>& english_capital_rows()
{
    // Built on the first call and kept until the program ends, so later calls return the same rows
    // and references to them stay valid.
    static const std::vector<glyph_row> rows = build();
    return rows;
}

}
