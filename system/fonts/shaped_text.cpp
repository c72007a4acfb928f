/*
 * Shapes text through HarfBuzz and fingerprints each resulting glyph by hashing its FreeType
 * outline. shaping_font::open loads one file into both libraries, and the glyph index is what ties
 * them together: shape takes positions and clusters from HarfBuzz, then looks up the same index in
 * FreeType for the outline. The remaining functions serve comparisons between fonts, going from
 * text to the characters a shaper may need, from glyphs back to characters, and from shaped glyphs
 * to printable text.
 */
#include "system/fonts/shaped_text.h"

#include "system/fonts/glyph_picture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstdio>

namespace bram::text {

namespace {

// FNV-1a over the bytes of a value.
template <typename T> void mix(std::uint64_t& h, const T& v)
{
    // The bytes go in as they lie in memory, so the width of T is part of the hash.
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    for (std::size_t i = 0; i < sizeof v; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ULL;
    }
}

// Reads UTF-8 into code points; a bad byte reads as U+FFFD.
std::vector<char32_t> code_points_of(std::string_view s)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // A stray or cut-off lead byte uses up one byte only, so reading resumes at the next; the
        // length test also keeps the loop below inside the text.
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: for n = 3 it is 0x0F, so E0 AE 85 gives 0, then
        // 0x2E, then 0xB85.
        char32_t c = n == 1 ? b : static_cast<char32_t>(b & (0x7F >> n));
        for (int k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

void add_decomposed(hb_unicode_funcs_t* u, char32_t c, std::set<char32_t>& out)
{
    // A character already in the set has had its parts added, so the recursion ends here.
    if (!out.insert(c).second)
        return;
    hb_codepoint_t a = 0, b = 0;
    // U+0BCA splits into U+0BC6 and U+0BBE; b stays 0 when a character decomposes into a single
    // other one.
    if (hb_unicode_decompose(u, c, &a, &b)) {
        add_decomposed(u, a, out);
        if (b)
            add_decomposed(u, b, out);
    }
}

}

struct shaping_font::impl {
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    FT_Library library = nullptr;
    FT_Face outlines = nullptr;

    // Handles may still be null when open gives up halfway. The FreeType face goes before its
    // library, because closing the library frees the faces it still holds.
    ~impl()
    {
        if (font)
            hb_font_destroy(font);
        if (face)
            hb_face_destroy(face);
        if (blob)
            hb_blob_destroy(blob);
        if (outlines)
            FT_Done_Face(outlines);
        if (library)
            FT_Done_FreeType(library);
    }

    // Loads into the face's one glyph slot, overwriting the previous glyph, so calls on the same
    // font must not overlap. A glyph that fails to load also hashes to 0.
    std::uint64_t outline_hash(unsigned index) const
    {
        if (FT_Load_Glyph(outlines, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return 0;
        const FT_Outline& o = outlines->glyph->outline;
        if (o.n_points == 0)
            return 0;
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (int i = 0; i < o.n_points; ++i) {
            // Fixed widths, so that every build (the browser's long is 32 bits) hashes alike.
            mix(h, static_cast<std::int32_t>(o.points[i].x));
            mix(h, static_cast<std::int32_t>(o.points[i].y));
            mix(h, static_cast<std::uint8_t>(o.tags[i] & 3)); // on or off the curve, and its order
        }
        // Each entry is the index of a contour's last point; without them, the same points divided
        // differently would hash alike.
        for (int i = 0; i < o.n_contours; ++i)
            mix(h, static_cast<std::int32_t>(o.contours[i]));
        return h;
    }
};

shaping_font::shaping_font(std::unique_ptr<impl> p) : m(std::move(p)) {}
shaping_font::~shaping_font() = default;

result<std::unique_ptr<shaping_font>> shaping_font::open(const std::string& path)
{
    auto p = std::make_unique<impl>();
    p->blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!p->blob)
        return fail("cannot read the font file '" + path + "'");
    p->face = hb_face_create(p->blob, 0);
    // HarfBuzz hands back an empty face rather than null for data it cannot parse, so the glyph
    // count is the test.
    if (hb_face_get_glyph_count(p->face) == 0)
        return fail("'" + path + "' is not a font file");
    // No scale is set: a new HarfBuzz font defaults to the face's units per em, which keeps
    // positions in font units.
    p->font = hb_font_create(p->face);
    if (FT_Init_FreeType(&p->library) != 0 || FT_New_Face(p->library, path.c_str(), 0, &p->outlines) != 0)
        return fail("the font library cannot read '" + path + "'");
    return std::unique_ptr<shaping_font>(new shaping_font(std::move(p)));
}

std::vector<shaped_glyph> shaping_font::shape(std::string_view utf8, const char* script) const
{
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, hb_script_from_string(script, -1));
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    hb_shape(m->font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<shaped_glyph> out;
    out.reserve(count);
    // After shaping, codepoint holds a glyph index, no longer a character. The info and pos arrays
    // belong to the buffer, so they are copied out before it is destroyed.
    for (unsigned i = 0; i < count; ++i)
        out.push_back({.index = info[i].codepoint,
            .outline = m->outline_hash(info[i].codepoint),
            .x_advance = pos[i].x_advance,
            .x_offset = pos[i].x_offset,
            .y_offset = pos[i].y_offset,
            .cluster = info[i].cluster});
    hb_buffer_destroy(buffer);
    return out;
}

std::set<char32_t> shaping_font::characters_of(const std::set<unsigned>& glyphs) const
{
    std::set<char32_t> out;
    hb_set_t* mapped = hb_set_create();
    hb_face_collect_unicodes(m->face, mapped);
    // Starting from the invalid value makes hb_set_next return the first member.
    hb_codepoint_t c = HB_SET_VALUE_INVALID;
    while (hb_set_next(mapped, &c)) {
        hb_codepoint_t g = 0;
        // This is the plain character map lookup, so a glyph reached only by substitution, such as
        // a ligature, yields no character.
        if (hb_font_get_nominal_glyph(m->font, c, &g) && glyphs.contains(g))
            out.insert(static_cast<char32_t>(c));
    }
    hb_set_destroy(mapped);
    return out;
}

const char* script_of(std::string_view utf8) { return has_tamil(utf8) ? "Taml" : "Latn"; }

std::set<char32_t> characters_to_shape(std::string_view utf8)
{
    std::set<char32_t> out;
    hb_unicode_funcs_t* u = hb_unicode_funcs_get_default();
    for (char32_t c : code_points_of(utf8))
        add_decomposed(u, c, out);
    return out;
}

std::string describe(const std::vector<shaped_glyph>& glyphs)
{
    std::string out;
    for (const shaped_glyph& g : glyphs) {
        char part[96];
        // The index is left out, as in operator==, so equal glyphs print alike across fonts. The
        // longest part is under 70 characters, within the buffer.
        std::snprintf(part, sizeof part, "%s%016llx/%d/%d/%d/%u", out.empty() ? "" : " ",
            static_cast<unsigned long long>(g.outline), g.x_advance, g.x_offset, g.y_offset, g.cluster);
        out += part;
    }
    return out;
}

}
