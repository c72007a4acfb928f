/*
 * Opens a font, shapes a line of UTF-8 text and draws it into one coverage bitmap. HarfBuzz
 * chooses and places the glyphs and FreeType loads and draws them, both from the same face, so a
 * change of size or load flags has to reach both. render() works in two passes: the first draws
 * each glyph apart and measures the line, the second merges the ink. glyph_box() shares the
 * loading step but draws nothing. Even the const methods overwrite the face's single glyph slot,
 * so one font_face must not be used from two threads at once.
 */
#include "system/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bram::text {

namespace {

// 26.6 fixed point to whole pixels.
long floor_px(long v) { return (v & -64) / 64; }
// Masking rounds down for negatives too: -1 gives -1, where plain division would give 0. Here 64
// gives 1 and 65 gives 2.
long ceil_px(long v) { return floor_px(v + 63); }

constexpr FT_Int32 unhinted = FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING;

// Prefers a full Unicode character map, then the common ones.
void pick_charmap(FT_Face face)
{
    // This map comes first because it also reaches characters above U+FFFF.
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->platform_id == 3 && face->charmaps[i]->encoding_id == 10) {
            FT_Set_Charmap(face, face->charmaps[i]);
            return;
        }
    // Takes the first match in the font's own order. If none matches, the map FreeType chose on
    // opening stays in use.
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap m = face->charmaps[i];
        if ((m->platform_id == 3 && (m->encoding_id == 1 || m->encoding_id == 0)) ||
            (m->platform_id == 2 && m->encoding_id == 1) || m->platform_id == 0) {
            FT_Set_Charmap(face, m);
            return;
        }
    }
}

// A glyph's box before drawing (from the loaded outline) and its drawn bitmap.
struct drawn_glyph {
    long pen_x = 0, pen_y = 0; // 26.6, y down from the line's top
    // Whole pixels, with box_top measured upwards from the baseline. render() sizes the line from
    // this box but places the ink by left and top below.
    int box_left = 0, box_top = 0, box_w = 0, box_h = 0;
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<std::uint8_t> ink; // w * h
};

}

struct font_face::impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    hb_script_t script = HB_SCRIPT_UNKNOWN;
    FT_Int32 load_flags = unhinted;
    FT_Pos heavier = 0; // 26.6 pixels added to every stroke's width

    ~impl()
    {
        // The order matters: the shaping font uses the face, and the face belongs to the library.
        // The checks let open() give up halfway and still free what exists.
        if (hb)
            hb_font_destroy(hb);
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    // Loads the glyph and records its preset box; draws it when `draw`.
    bool load(FT_UInt index, drawn_glyph& g, bool draw) const
    {
        // Each load overwrites the face's one slot, which is why the pixels are copied into g.ink
        // further down.
        if (FT_Load_Glyph(face, index, load_flags) != 0)
            return false;
        FT_GlyphSlot slot = face->glyph;
        g.box_left = slot->bitmap_left;
        g.box_top = slot->bitmap_top;
        g.box_w = static_cast<int>(slot->bitmap.width);
        g.box_h = static_cast<int>(slot->bitmap.rows);
        if (heavier > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
            // The outline grows by `heavier` across and up, its left and
            // bottom edges staying put; the preset box is taken again.
            if (FT_Outline_Embolden(&slot->outline, heavier) != 0)
                return false;
            FT_BBox cbox;
            FT_Outline_Get_CBox(&slot->outline, &cbox);
            // Rounds outwards to whole pixels: xMin -10 and xMax 650 give a left of -1 and a width
            // of 12.
            g.box_left = static_cast<int>(floor_px(cbox.xMin));
            g.box_top = static_cast<int>(ceil_px(cbox.yMax));
            g.box_w = static_cast<int>(ceil_px(cbox.xMax) - floor_px(cbox.xMin));
            g.box_h = static_cast<int>(ceil_px(cbox.yMax) - floor_px(cbox.yMin));
        }
        if (g.box_left == 0 && g.box_top == 0 && g.box_w == 0 && g.box_h == 0) {
            // Bitmap glyphs carry no preset box; take it from the metrics.
            const FT_Glyph_Metrics& m = slot->metrics;
            long minx = floor_px(m.horiBearingX), maxx = ceil_px(m.horiBearingX + m.width);
            long maxy = floor_px(m.horiBearingY), miny = maxy - ceil_px(m.height);
            g.box_left = static_cast<int>(minx);
            g.box_top = static_cast<int>(maxy);
            g.box_w = static_cast<int>(maxx - minx);
            g.box_h = static_cast<int>(maxy - miny);
        }
        // Without drawing, only the box fields are filled; left, top, w, h and ink keep their
        // zeros.
        if (!draw)
            return true;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return false;
        const FT_Bitmap& b = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.w = static_cast<int>(b.width);
        g.h = g.w == 0 ? 0 : static_cast<int>(b.rows);
        g.ink.assign(static_cast<std::size_t>(g.w) * static_cast<std::size_t>(g.h), 0);
        for (int y = 0; y < g.h; ++y) {
            // Steps by pitch, not width, because bitmap rows may be padded.
            const unsigned char* src = b.buffer + static_cast<long>(y) * b.pitch;
            std::uint8_t* dst = g.ink.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(g.w);
            // Grey pixels are copied; one-bit pixels become 0 or 255, leftmost bit first, so x =
            // 10 tests mask 0x20 of byte 1. Any other pixel mode leaves the ink blank.
            if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
                std::copy(src, src + g.w, dst);
            else if (b.pixel_mode == FT_PIXEL_MODE_MONO)
                for (int x = 0; x < g.w; ++x)
                    dst[x] = (src[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
        }
        return true;
    }
};

font_face::font_face(std::unique_ptr<impl> p) : m(std::move(p)) {}
font_face::~font_face() = default;

result<std::unique_ptr<font_face>> font_face::open(const std::string& path, int size_px)
{
    auto p = std::make_unique<impl>();
    if (FT_Init_FreeType(&p->library) != 0)
        return fail("the font library did not start");
    if (FT_New_Face(p->library, path.c_str(), 0, &p->face) != 0)
        return fail("not a font file, or it cannot be read");
    // set_size() asks for arbitrary sizes, which a font with only fixed bitmaps cannot give.
    if (!FT_IS_SCALABLE(p->face))
        return fail("the font has no outlines");
    pick_charmap(p->face);
    // With no destroy callback the face stays owned by impl, which frees it after the shaping
    // font.
    p->hb = hb_ft_font_create(p->face, nullptr);
    if (!p->hb)
        return fail("the shaping library cannot use the font");
    hb_ft_font_set_load_flags(p->hb, p->load_flags);
    std::unique_ptr<font_face> f(new font_face(std::move(p)));
    f->m_path = path;
    f->set_size(size_px);
    return f;
}

void font_face::set_script(const char* four_letters)
{
    m->script = hb_script_from_string(four_letters, -1);
}

void font_face::set_size(int size_px)
{
    size_px = std::max(1, size_px);
    if (size_px == m_size)
        return;
    FT_Face face = m->face;
    // The size is in 26.6 points, and a resolution of 0 means 72 dpi, where a point is a pixel: 24
    // is passed as 1536.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size_px) * 64, 0, 0) != 0)
        return;
    m_size = size_px;
    FT_Fixed scale = face->size->metrics.y_scale;
    m_ascent = static_cast<int>(ceil_px(FT_MulFix(face->ascender, scale)));
    // The descender is normally negative, so subtracting it adds the depth below the baseline.
    // With 1000 units to the em, ascender 800 and descender -200, size 20 gives an ascent of 16
    // and a height of 20.
    m_height = static_cast<int>(ceil_px(FT_MulFix(face->ascender - face->descender, scale)));
    // HarfBuzz keeps its own scale; without this call, advances would stay at the old size.
    hb_ft_font_changed(m->hb);
}

void font_face::set_hinting(bool on)
{
    m->load_flags = on ? FT_LOAD_DEFAULT : unhinted;
    // Advances must be measured with the flags load() draws with, or the spacing would not fit the
    // glyphs.
    hb_ft_font_set_load_flags(m->hb, m->load_flags);
}

void font_face::set_heavier(float pixels)
{
    // In 26.6 units, so 0.5 becomes 32. HarfBuzz is not told, so strokes thicken while the
    // advances stay the same.
    m->heavier = pixels > 0 ? static_cast<FT_Pos>(std::lround(pixels * 64)) : 0;
}

bool font_face::glyph_box(char32_t ch, int& min_x, int& max_x, int& min_y, int& max_y) const
{
    drawn_glyph g;
    // A character the font lacks maps to glyph 0, so the result is the box of the missing-glyph
    // shape, not false. The outputs are written only on success.
    if (!m->load(FT_Get_Char_Index(m->face, ch), g, false))
        return false;
    min_x = g.box_left;
    max_x = g.box_left + g.box_w;
    min_y = g.box_top - g.box_h;
    max_y = g.box_top;
    return true;
}

coverage font_face::render(const std::string& utf8) const
{
    coverage out;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, m->script);
    hb_buffer_add_utf8(buffer, utf8.c_str(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    hb_shape(m->hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);

    std::vector<drawn_glyph> glyphs(count);
    long x = 0, y = 0;
    // Starting from the origin and the full line height makes the bitmap at least m_height tall,
    // whatever the text.
    long min_x = 0, max_x = 0, min_y = 0, max_y = m_height;
    bool ok = true;
    for (unsigned i = 0; i < count && ok; ++i) {
        drawn_glyph& g = glyphs[i];
        // After shaping, codepoint holds a glyph index, no longer a character.
        ok = m->load(info[i].codepoint, g, true);
        g.pen_x = x + pos[i].x_offset;
        // HarfBuzz offsets point up and bitmap rows run down, hence the minus; the ascent moves
        // the pen from the line's top to its baseline.
        g.pen_y = y + static_cast<long>(m_ascent) * 64 - pos[i].y_offset;
        x += pos[i].x_advance;
        y += pos[i].y_advance;
        long gx = floor_px(g.pen_x) + g.box_left;
        long gy = floor_px(g.pen_y) - g.box_top;
        min_x = std::min(min_x, gx);
        max_x = std::max(max_x, gx + g.box_w);
        min_y = std::min(min_y, gy);
        max_y = std::max(max_y, gy + g.box_h);
    }
    // info and pos point into this buffer and must not be read after it is destroyed.
    hb_buffer_destroy(buffer);
    // Trailing spaces have no ink, but their advance still counts towards the width.
    max_x = std::max(max_x, floor_px(x));
    if (!ok || max_x - min_x <= 0)
        return out;

    // Ink left of the origin shifts the whole line: a min_x of -2 moves each glyph two columns
    // right.
    const long start_x = min_x < 0 ? -min_x : 0;
    const long start_y = min_y < 0 ? -min_y : 0;
    out.w = static_cast<int>(max_x - min_x);
    out.h = static_cast<int>(max_y - min_y);
    out.a.assign(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h), 0);
    for (const drawn_glyph& g : glyphs) {
        const long gx = start_x + floor_px(g.pen_x) + g.left;
        const long gy = start_y + floor_px(g.pen_y) - g.top;
        for (int row = 0; row < g.h; ++row) {
            const long ty = gy + row;
            // The drawn bitmap can reach past the box that sized the output, so stray rows and
            // columns are skipped instead of written out of bounds.
            if (ty < 0 || ty >= out.h)
                continue;
            for (int col = 0; col < g.w; ++col) {
                const long tx = gx + col;
                if (tx < 0 || tx >= out.w)
                    continue;
                // Where glyphs overlap, OR never lowers coverage and cannot overflow a byte, as a
                // sum could: 0x80 and 0x40 give 0xC0.
                out.a[static_cast<std::size_t>(ty) * static_cast<std::size_t>(out.w) + static_cast<std::size_t>(tx)] |=
                    g.ink[static_cast<std::size_t>(row) * static_cast<std::size_t>(g.w) + static_cast<std::size_t>(col)];
            }
        }
    }
    return out;
}

}
