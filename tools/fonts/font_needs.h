#pragma once
// What a cut-down font must keep so that it shapes every text the app
// draws exactly as the full font does, found by shaping the texts with the
// full font: the glyphs HarfBuzz chose, the characters that map to them
// (a Tamil length mark, the dotted circle), and the characters the shaper
// may ask for while it decomposes a text. A font subsetter then keeps those
// glyphs and what their layout needs to reach them.
#include "engine/result.h"
#include "system/fonts/font_files.h"

#include <set>
#include <string>
#include <vector>

namespace bram::fonts {

// A font the browser build packs and the script of the texts it draws.
struct packed_font {
    text::font_family family;
    const char* script;
    const char* name; // a short name for files and messages
};
const std::vector<packed_font>& packed_fonts();

// The texts of that script: the ones the app draws with its font.
std::vector<std::string> texts_in(const std::vector<std::string>& texts, const char* script);

struct font_need {
    std::set<char32_t> characters;
    std::set<unsigned> glyphs;
};

// What the font file must keep for the texts, shaped as the script.
result<font_need> needs_of(const std::string& font_file, const char* script, const std::vector<std::string>& texts);

// A text that the cut-down font shapes otherwise than the full one, with
// both shapings (text::describe).
struct shaping_difference {
    std::string text;
    std::string full;
    std::string cut;
};

// Every text the two font files shape differently as the script.
result<std::vector<shaping_difference>> compare_shaping(const std::string& full_file, const std::string& cut_file,
    const char* script, const std::vector<std::string>& texts);

}
