/*
 * Gathers texts into one list without repeats: the stream's lines come first, then the combined
 * letters, each family's texts and the gate's sentences, all passed through the same filter.
 */
#include "tools/fonts/app_texts.h"

#include "glyphs/families.h"
#include "glyphs/tamil_letters.h"
#include "navigation/gate_texts.h"

#include <set>

namespace bram::fonts {

std::vector<std::string> app_texts(std::istream& lines)
{
    std::vector<std::string> texts;
    std::set<std::string> seen;
    // The set tells whether a text is new, while the vector keeps the order of first appearance,
    // which the sorted set would lose.
    auto add = [&](std::string t) {
        if (!t.empty() && seen.insert(t).second)
            texts.push_back(std::move(t));
    };
    for (std::string line; std::getline(lines, line);)
        add(line);
    for (int n = 1; n <= combined_letter_count; ++n)
        add(combined_letter(n));
    for (const glyph_family& f : glyph_families()) {
        for (int n = 1; n <= f.count; ++n)
            add(family_text(f, n));
        add(std::string(f.lone.text));
        add(std::string(f.label));
    }
    // The gate's sentences are put together from words at run time.
    for (const char* language : {"en", "ta"}) {
        add(gate_title(language));
        add(gate_hold_sentence(language));
        add(link_failed_sentence(language));
        // Both bounds are included, so the highest number's sentence is listed too.
        for (int n = gate_number_min; n <= gate_number_max; ++n)
            add(gate_number_sentence(language, n));
    }
    return texts;
}

}
