#pragma once
// One TrueType face drawn through FreeType and shaped by HarfBuzz: a line of
// UTF-8 text comes out as 8-bit coverage. The glyph pictures and the desktop
// text both draw through this, so the ink the content tools check is the ink
// a child sees.
//
// Sizes are in pixels to the em. The line's picture is as wide as the pen
// travels (widened for ink that reaches left of the pen's start), and as
// tall as the font's ascender to descender, widened for ink above or below;
// the baseline is ascent() rows down from its top. Where glyph boxes overlap
// (a vowel sign over its consonant, a kerned pair) their coverage values are
// OR-ed, so no glyph erases another's ink.
// Without hinting (the default) the outlines are drawn exactly as designed,
// so a glyph's ink scales with the size; hinting snaps them to the pixel
// grid, crisper for small interface text.
#include "engine/result.h"
#include "system/fonts/glyph_picture.h"

#include <memory>
#include <string>

namespace bram::text {

class font_face {
public:
    // The face, or a failure saying why the file does not open as a font.
    static result<std::unique_ptr<font_face>> open(const std::string& path, int size_px);
    ~font_face();
    font_face(const font_face&) = delete;
    font_face& operator=(const font_face&) = delete;

    const std::string& path() const { return m_path; }

    // Shape as this ISO 15924 script ("Taml") rather than guessing none.
    void set_script(const char* four_letters);
    void set_size(int size_px);
    void set_hinting(bool on);
    // Draws every stroke `pixels` wider, grown evenly on both sides (0: as designed).
    void set_heavier(float pixels);
    int size() const { return m_size; }

    // Rows from the line's top to its baseline, and the line's height.
    int ascent() const { return m_ascent; }
    int height() const { return m_height; }

    // The pixel box of one character's ink at this size, relative to the
    // pen on the baseline (y up); false when the font lacks it.
    bool glyph_box(char32_t ch, int& min_x, int& max_x, int& min_y, int& max_y) const;

    // The text as one line; an empty coverage when it draws nothing wide.
    coverage render(const std::string& utf8) const;

private:
    struct impl;
    explicit font_face(std::unique_ptr<impl> p);
    std::unique_ptr<impl> m;
    std::string m_path;
    int m_size = 0;
    int m_ascent = 0;
    int m_height = 0;
};

}
