/*
 * Draws one line of UTF-8 text as a coverage mask, using a Latin or a Tamil face, or outlined
 * boxes when the face picked has no font. The constructor opens both faces once through open_face,
 * and a face that stays without a font is a state render expects. Each render call picks the face
 * from the text and sets its size again, so no size carries over from one call to the next.
 */
#include "look/text.h"

#include "system/fonts/font_files.h"

#include <algorithm>
#include <filesystem>

namespace bram::look {

namespace {

constexpr int max_em = 2048;

}

// Skips UTF-8 continuation bytes (10xxxxxx) and so counts one per lead byte: "கை" is six bytes and
// gives 2, although it reads as one letter.
std::size_t code_points(std::string_view s)
{
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

font_paths font_paths::standard()
{
    font_paths p;
    p.latin = text::latin_font_files();
    p.tamil = text::tamil_font_files();
    return p;
}

font_set::font_set(const font_paths& paths, log_fn log) : m_log(std::move(log))
{
    open_face(m_latin, paths.latin, "Latn", "Latin");
    open_face(m_tamil, paths.tamil, "Taml", "Tamil");
}

font_set::~font_set() = default;

// The first candidate that both exists and opens wins. When none does, f is left untouched and its
// null font is what later sends render to the boxes.
void font_set::open_face(face& f, const std::vector<std::string>& candidates, const char* script, const char* what)
{
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::string& path = candidates[i];
        std::error_code ec;
        // With the error code passed in, a path that cannot be examined counts as absent instead
        // of throwing out of the constructor.
        if (!std::filesystem::exists(path, ec))
            continue;
        auto opened = text::font_face::open(path, 64);
        if (!opened) {
            m_log(std::string("cannot open the font '") + path + "': " + opened.message());
            continue;
        }
        f.font = opened.take();
        f.path = path;
        // Interface text is small: snapped to the pixel grid it stays crisp.
        f.font->set_hinting(true);
        // Tamil vowel signs are placed by shaping: without the script the
        // sign of "கை" would land after the consonant.
        f.font->set_script(script);
        if (i > 0)
            m_log(std::string("the ") + what + " font '" + candidates[0] + "' is missing; using '" + path + "'");
        return;
    }
    m_log(std::string("no ") + what + " font found (looked for '" + (candidates.empty() ? "" : candidates[0]) +
        "'); its letters are drawn as boxes");
}

alpha_mask font_set::boxes(const std::string& text, int em_px)
{
    // One outlined box a letter, so the place and size of the text still show.
    alpha_mask m;
    std::size_t n = 0;
    // Spaces are not counted and take no room, so "a b" gives two neighbouring boxes and a text of
    // spaces alone gives an empty mask.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != ' ')
            ++n;
    if (n == 0)
        return m;
    // At 20 pixels a box is 12 wide with a gap of 2 and a line of 1, in rows 4 to 17; two letters
    // make a mask 28 wide. The lower limits keep a box visible at tiny sizes, where the divisions
    // reach 0.
    const int box_w = std::max(2, em_px * 6 / 10);
    const int gap = std::max(1, em_px / 10);
    const int line = std::max(1, em_px / 16);
    m.width = static_cast<int>(n) * (box_w + gap);
    m.height = em_px;
    m.alpha.assign(static_cast<std::size_t>(m.width) * m.height, 0);
    const int top = em_px / 5;
    const int bottom = em_px - em_px / 8;
    for (std::size_t k = 0; k < n; ++k) {
        int left = static_cast<int>(k) * (box_w + gap);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < left + box_w; ++x) {
                bool edge = x < left + line || x >= left + box_w - line || y < top + line || y >= bottom - line;
                if (edge)
                    m.alpha[static_cast<std::size_t>(y) * m.width + x] = 255;
            }
    }
    return m;
}

alpha_mask font_set::render(const std::string& text, int em_px)
{
    alpha_mask m;
    if (text.empty() || em_px <= 0)
        return m;
    em_px = std::min(em_px, max_em);
    // One Tamil letter sends the whole line to the Tamil face. If that face has no font the Latin
    // one is tried, but Latin text never falls back to the Tamil face.
    face& f = (has_tamil(text) && m_tamil.font) ? m_tamil : m_latin;
    if (!f.font)
        return boxes(text, em_px);
    f.font->set_size(em_px);
    text::coverage c = f.font->render(text);
    m.width = c.w;
    m.height = c.h;
    m.alpha = std::move(c.a);
    return m;
}

}
