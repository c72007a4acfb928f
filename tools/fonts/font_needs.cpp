/*
 * Shapes texts through shaping_font, either to collect the glyphs and characters a cut-down font
 * has to keep, or to find the texts that two font files shape differently. Shaping uses one script
 * for a whole list, so the texts are first sorted out with texts_in.
 */
#include "tools/fonts/font_needs.h"

#include "system/fonts/shaped_text.h"

#include <cstring>

namespace bram::fonts {

const std::vector<packed_font>& packed_fonts()
{
    static const std::vector<packed_font> fonts = {
        {text::font_family::andika, "Latn", "latin"},
        {text::font_family::noto_sans_tamil, "Taml", "tamil"},
    };
    return fonts;
}

std::vector<std::string> texts_in(const std::vector<std::string>& texts, const char* script)
{
    std::vector<std::string> out;
    // strcmp compares the tags' characters, not their addresses. A text whose script no packed
    // font names lands in no font's list.
    for (const std::string& t : texts)
        if (std::strcmp(text::script_of(t), script) == 0)
            out.push_back(t);
    return out;
}

result<font_need> needs_of(const std::string& font_file, const char* script, const std::vector<std::string>& texts)
{
    auto opened = text::shaping_font::open(font_file);
    if (!opened)
        return fail(opened.message());
    const auto& font = *opened.value();
    font_need need;
    for (const std::string& t : texts) {
        for (const text::shaped_glyph& g : font.shape(t, script))
            need.glyphs.insert(g.index);
        need.characters.merge(text::characters_to_shape(t));
    }
    // This waits until the loop has gathered every glyph, because it looks characters up from the
    // glyphs and so can add some that no text contains.
    need.characters.merge(font.characters_of(need.glyphs));
    return need;
}

result<std::vector<shaping_difference>> compare_shaping(const std::string& full_file, const std::string& cut_file,
    const char* script, const std::vector<std::string>& texts)
{
    auto full = text::shaping_font::open(full_file);
    if (!full)
        return fail(full.message());
    auto cut = text::shaping_font::open(cut_file);
    if (!cut)
        return fail(cut.message());
    std::vector<shaping_difference> out;
    for (const std::string& t : texts) {
        const auto a = full.value()->shape(t, script);
        const auto b = cut.value()->shape(t, script);
        if (a != b)
            out.push_back({t, text::describe(a), text::describe(b)});
    }
    // An empty list means that all texts shaped alike; a font that cannot be opened has already
    // returned a failure.
    return out;
}

}
