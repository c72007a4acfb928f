// Stroke scripts of the twelve Tamil vowels and the aytham. All groups run
// after the trail except the one no-trail group of tamil_4_init at dot 19.
// Entries written n_plus(k) follow the touched dot N; the others are fixed.
#include "glyphs/glyph_tables.h"

namespace bram {

namespace {

// Each row has four leading values and then its groups; a group pairs the dots that trigger it
// with the actions they share. Where a list names several dots, n_plus is worked out for each one.
// In Tamil_2, dot 36 sets the alpha of entry 38 to 0, dot 37 does so for entries 38 and 39, and
// dot 38 brings entry 38 to 255. Dots 43 to 45 repeat the pattern for entries 45 and 46.
std::vector<glyph_row> build()
{
    // A view of a string literal, which lives as long as the program, so rows that hold it can
    // outlast this call.
    constexpr std::string_view ctl = "cmn";
    // The first twelve rows keep the vowel order that vowel_signs in tamil_letters.cpp also has.
    // The rows for o and ō have no groups but still supply their leading values. The last row
    // leaves the numbering: its second value has to match aytham_screen in menus.cpp, which is
    // loaded by that name.
    return {
        {"Init", "Tamil_1", ctl, 46, { // a
            after_trail({6}, {lock(0)}),
            after_trail({20}, {show(35)}),
            after_trail({37}, {alpha(n_plus(2), 0)}),
            after_trail({38}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            after_trail({39}, {alpha(at_entry(39), 255)}),
            after_trail({40}, {show(42)}),
        }},
        {"tamil_2_init", "Tamil_2", ctl, 61, { // ā
            after_trail({6}, {lock(0)}),
            after_trail({20}, {show(35)}),
            after_trail({36, 43}, {alpha(n_plus(2), 0)}),
            after_trail({37, 44}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            after_trail({38}, {alpha(at_entry(38), 255)}),
            after_trail({40}, {show(41)}),
            after_trail({45}, {alpha(at_entry(45), 255)}),
        }},
        {"tamil_3_init", "Tamil_3", ctl, 53, { // i
            after_trail({6}, {lock(0), show(7)}),
            after_trail({26}, {show(27)}),
            after_trail({33}, {show(34)}),
            after_trail({36}, {show(37)}),
            after_trail({39}, {alpha(at_entry(39), 255)}),
        }},
        {"tamil_4_init", "Tamil_4", ctl, 21, { // ī
            after_trail({13}, {show(13)}),
            after_trail({17}, {alpha(at_entry(19), 0)}),
            after_trail({18}, {alpha(at_entry(19), 0), alpha(at_entry(20), 0)}),
            no_trail({19}, {alpha(at_entry(19), 100)}),
            after_trail({39}, {alpha(at_entry(39), 255)}),
        }},
        {"tamil_5_init", "Tamil_5", ctl, 24, { // u
            after_trail({3}, {show(6), lock(0)}),
        }},
        {"tamil_6_init", "Tamil_6", ctl, 47, { // ū
            after_trail({3}, {show(6), lock(0)}),
            after_trail({25, 38, 42}, {alpha(n_plus(2), 0)}),
            after_trail({26, 39, 43}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            after_trail({27, 40}, {alpha(n_plus(0), 255), done(n_plus(0))}),
        }},
        {"tamil_7_init", "Tamil_7", ctl, 23, { // e
            after_trail({17}, {alpha(n_plus(2), 0)}),
            after_trail({18}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"tamil_8_init", "Tamil_8", ctl, 26, { // ē
            after_trail({17}, {alpha(n_plus(2), 0)}),
            after_trail({18}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"tamil_9_init", "Tamil_9", ctl, 41, { // ai
            after_trail({12, 33}, {alpha(n_plus(2), 0)}),
            after_trail({13, 34}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
        {"tamil_10_init", "Tamil_10", ctl, 38, {}}, // o
        {"tamil_11_init", "Tamil_11", ctl, 40, {}}, // ō
        {"tamil_12_init", "Tamil_12", ctl, 62, { // au
            after_trail({28, 36, 52, 56}, {alpha(n_plus(2), 0)}),
            after_trail({29, 37, 53, 57}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
            after_trail({38}, {alpha(n_plus(0), 255), done(n_plus(0))}),
        }},
        {"tamil_13_init", "Tamil_ayutha_yeluthu", ctl, 24, { // aytham
            after_trail({6, 14}, {alpha(n_plus(2), 0)}),
            after_trail({7, 15}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)}),
        }},
    };
}

}

// Callers share one table by reference, so they need no copy.
const std::vector<glyph_row>& tamil_vowel_rows()
{
    // Built at the first call, not at program start, so it does not depend on the order in which
    // other files' statics are set up.
    static const std::vector<glyph_row> rows = build();
    return rows;
}

}
