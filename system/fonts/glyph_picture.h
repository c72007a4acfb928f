#pragma once
// Glyph and caption pictures from TrueType fonts, as 8-bit coverage. The
// desktop renderer draws "glyph:*" pictures through render_picture and the
// content validator checks dots against the very same ink, so what a child
// sees is what was checked.
//
// Placement inside a picture of W x H pixels:
// - Latin letters and digits ("glyph:A", "glyph:a", "glyph:7", "glyph:10"):
//   one font size for all of them, set so that the letters with ascenders
//   (b, d, f, h, k, l) fill 90 % of H, and the ink centred both ways.
//   Capitals, small letters and digits keep their true sizes against each
//   other (an "a" is about two thirds as tall as an "A", a "b" taller than
//   an "a"), while each glyph is as large as the box allows, so that small
//   fingers can follow it and its dots lie well apart. The few glyphs that
//   would not fit at that size (j, Q, W, 10) are made just small enough.
//   There is no common baseline: a screen shows one glyph, and lifting the
//   small letters onto the capitals' baseline would leave them too small
//   for their dots.
// - Tamil ("glyph:அ", "glyph:கொ"), shaped as Tamil: the ink is scaled to fit
//   90 % of the picture both ways and centred, so that the wide letters
//   with vowel signs and the dense ones get the room their many dots need.
//   "glyph:அ|heavier:0.03" draws every stroke wider by that share of the
//   picture's height, grown evenly on both sides, at the plain letter's size
//   and place: thin letters a finger can follow.
// - Captions ("caption:TEXT"): the text as one line, as tall as 90 % of H
//   allows (by the font's line, so letters keep their relative sizes),
//   narrowed to fit 96 % of W, centred.
// Fonts: Andika for Latin and digits, Noto Sans Tamil for Tamil; DejaVu Sans
// stands in, with one log line, when one is missing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bram::text {

// The mark of a heavier Tamil glyph picture, and the most it may add: a
// twentieth of the picture's height; the shipped letters use up to 0.028, and
// much more would close the small loops of the dense ones.
inline constexpr std::string_view heavier_mark = "|heavier:";
inline constexpr float most_heavier = 0.05f;

struct coverage {
    int w = 0;
    int h = 0;
    std::vector<std::uint8_t> a; // w * h values, row by row from the top; 255 is full ink
    std::uint8_t at(int x, int y) const
    {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : a[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    }
};

// The picture at width_px x height_px. An unknown picture kind, empty text
// or no usable font gives an empty (all zero) coverage of that size and, when
// `error` is given, says why there.
coverage render_picture(std::string_view name, int width_px, int height_px, std::string* error = nullptr);

// Whether the UTF-8 text holds a code point of the Tamil block (U+0B80 to U+0BFF).
bool has_tamil(std::string_view utf8);

// The width of the text's ink, in ems, drawn as one line in the font that
// render_picture would use for it (as the desktop draws titles); 0 when
// there is no ink or no font.
float text_ink_width_em(std::string_view text);

// The font file that render_picture uses for this picture; empty when none opens.
std::string picture_font_path(std::string_view name);

// Where the one line about a missing font goes; standard error by default.
void set_picture_log(std::function<void(const std::string&)> log);

}
