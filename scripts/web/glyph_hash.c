// Prints one hash a font of every glyph's bitmap and metrics as FreeType
// draws them hinted (the interface's text) and unhinted, at four sizes: two
// builds of FreeType that draw alike print the same lines.
//   glyph_hash FONT...   (built by scripts/web/compare_glyphs.sh)
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdint.h>
#include <stdio.h>

static uint64_t mix(uint64_t h, int64_t v)
{
    // An FNV-1a style step that takes a whole 64-bit value at a time; the multiplication wraps
    // modulo 2^64, and the order of values matters.
    return (h ^ (uint64_t)v) * 1099511628211ull;
}

int main(int argc, char** argv)
{
    FT_Library lib;
    if (argc < 2 || FT_Init_FreeType(&lib)) {
        fprintf(stderr, "usage: glyph_hash FONT...\n");
        return 2;
    }
    const FT_Int32 flags[2] = {FT_LOAD_DEFAULT, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING};
    const int sizes[4] = {13, 24, 40, 64};
    int status = 0;
    for (int a = 1; a < argc; ++a) {
        FT_Face face;
        // Face index 0 means only the first face of a collection is hashed; a font that fails to
        // open is skipped and makes the exit status 1.
        if (FT_New_Face(lib, argv[a], 0, &face)) {
            fprintf(stderr, "glyph_hash: cannot open '%s'\n", argv[a]);
            status = 1;
            continue;
        }
        uint64_t h = 1469598103934665603ull;
        // Counts over all eight passes of flags and sizes: 100 glyphs that all render give 800.
        long drawn = 0;
        for (int f = 0; f < 2; ++f)
            for (int s = 0; s < 4; ++s) {
                FT_Set_Pixel_Sizes(face, 0, sizes[s]);
                for (long g = 0; g < face->num_glyphs; ++g) {
                    if (FT_Load_Glyph(face, (FT_UInt)g, flags[f]) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) {
                        // A failure is hashed too, so a glyph that fails in only one build changes
                        // the result.
                        h = mix(h, -1);
                        continue;
                    }
                    const FT_GlyphSlot slot = face->glyph;
                    const FT_Bitmap* b = &slot->bitmap;
                    // The dimensions go in before the pixels, so the same bytes shaped 2x3 and 3x2
                    // feed the hash differently.
                    const int64_t meta[6] = {b->rows, b->width, slot->bitmap_left, slot->bitmap_top, slot->advance.x,
                        slot->metrics.horiBearingX};
                    for (int i = 0; i < 6; ++i)
                        h = mix(h, meta[i]);
                    // Rows start pitch bytes apart; reading width bytes of each keeps row padding
                    // out of the hash.
                    for (unsigned r = 0; r < b->rows; ++r)
                        for (unsigned c = 0; c < b->width; ++c)
                            h = mix(h, b->buffer[r * b->pitch + c]);
                    ++drawn;
                }
            }
        printf("%s: %ld glyphs drawn, %016llx\n", argv[a], drawn, (unsigned long long)h);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return status;
}
