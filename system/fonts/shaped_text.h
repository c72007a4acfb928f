#pragma once
// A font file as the shaper sees it: a line of text shaped into glyphs in
// font units, without hinting or a pixel size, so the same text shaped with
// two copies of a font (a full one and a cut-down one) can be compared one
// glyph to the next. A glyph is known by its outline, not its index: a
// cut-down font numbers its glyphs afresh.
#include "engine/result.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bram::text {

struct shaped_glyph {
    unsigned index = 0;         // the glyph's index in this font
    std::uint64_t outline = 0;  // a hash of its outline in font units; 0 for a glyph with none
    int x_advance = 0;          // font units
    int x_offset = 0;
    int y_offset = 0;
    unsigned cluster = 0;       // byte offset of the text it came from
    bool operator==(const shaped_glyph& o) const
    {
        return outline == o.outline && x_advance == o.x_advance && x_offset == o.x_offset && y_offset == o.y_offset
            && cluster == o.cluster;
    }
};

class shaping_font {
public:
    // The font, or a failure saying why the file does not open as one.
    static result<std::unique_ptr<shaping_font>> open(const std::string& path);
    ~shaping_font();
    shaping_font(const shaping_font&) = delete;
    shaping_font& operator=(const shaping_font&) = delete;

    // The text shaped left to right as the ISO 15924 script (as the app
    // shapes it: "Latn", "Taml").
    std::vector<shaped_glyph> shape(std::string_view utf8, const char* script) const;

    // Every character this font's character map sends to one of the glyphs.
    std::set<char32_t> characters_of(const std::set<unsigned>& glyphs) const;

private:
    struct impl;
    explicit shaping_font(std::unique_ptr<impl> p);
    std::unique_ptr<impl> m;
};

// The ISO 15924 script the app shapes the text as: Tamil where it holds a
// Tamil letter, else Latin; the font follows the script.
const char* script_of(std::string_view utf8);

// The characters the shaper may ask a font for when it meets the text: its
// own, and what HarfBuzz's Unicode functions decompose each into (the two
// parts of a Tamil two-part vowel sign), recursively.
std::set<char32_t> characters_to_shape(std::string_view utf8);

// One line per glyph, "outline advance offset_x offset_y cluster", for messages and files.
std::string describe(const std::vector<shaped_glyph>& glyphs);

}
