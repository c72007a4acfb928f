// font_needs: what the browser's cut-down fonts must keep, found by shaping
// every text of the app with the full fonts (scripts/web/subset_fonts.sh
// runs it before pyftsubset), and checks of the cut-down fonts.
//
//   font_needs needs TEXTS OUT_DIR    NAME.unicodes, NAME.gids, NAME.from (the full font), NAME.to (its Debian path)
//   font_needs shapes TEXTS           {"text": "shaped glyphs", ...} with the full fonts, as JSON
//   font_needs compare TEXTS ROOT     the fonts below ROOT (laid out as below /usr/share/fonts) against the full ones
//
// TEXTS holds one text a line (scripts/web/font_text.py); the app's own texts are added.
#include "engine/file_write.h"
#include "system/fonts/shaped_text.h"
#include "tools/fonts/app_texts.h"
#include "tools/fonts/font_needs.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace bram;
namespace fs = std::filesystem;

constexpr const char* debian_fonts = "/usr/share/fonts/";

int usage()
{
    std::fprintf(stderr, "usage: font_needs needs TEXTS OUT_DIR | shapes TEXTS | compare TEXTS ROOT\n");
    return 2;
}

bool write(const fs::path& file, const std::string& bytes)
{
    if (auto w = write_whole_file("font needs", file.string(), bytes); !w) {
        std::fprintf(stderr, "font_needs: %s\n", w.message().c_str());
        return false;
    }
    return true;
}

int needs(const std::vector<std::string>& texts, const fs::path& out)
{
    std::error_code ec;
    fs::create_directories(out, ec);
    for (const fonts::packed_font& f : fonts::packed_fonts()) {
        const std::string from = text::font_file(f.family);
        auto need = fonts::needs_of(from, f.script, fonts::texts_in(texts, f.script));
        if (!need) {
            std::fprintf(stderr, "font_needs: %s\n", need.message().c_str());
            return 1;
        }
        std::string unicodes, gids;
        for (char32_t c : need->characters) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X\n", static_cast<unsigned>(c));
            unicodes += hex;
        }
        for (unsigned g : need->glyphs)
            gids += std::to_string(g) + "\n";
        std::string to = text::debian_font_file(f.family);
        if (to.starts_with(debian_fonts))
            to = to.substr(std::string(debian_fonts).size());
        const std::string name = f.name;
        if (!write(out / (name + ".unicodes"), unicodes) || !write(out / (name + ".gids"), gids)
            || !write(out / (name + ".from"), from + "\n") || !write(out / (name + ".to"), to + "\n"))
            return 1;
    }
    return 0;
}

int shapes(const std::vector<std::string>& texts)
{
    nlohmann::json all = nlohmann::json::object();
    for (const fonts::packed_font& f : fonts::packed_fonts()) {
        auto font = text::shaping_font::open(text::font_file(f.family));
        if (!font) {
            std::fprintf(stderr, "font_needs: %s\n", font.message().c_str());
            return 1;
        }
        for (const std::string& t : fonts::texts_in(texts, f.script))
            all[t] = text::describe(font.value()->shape(t, f.script));
    }
    std::printf("%s\n", all.dump(1).c_str());
    return std::ferror(stdout) ? 1 : 0;
}

int compare(const std::vector<std::string>& texts, const fs::path& root)
{
    int differing = 0;
    for (const fonts::packed_font& f : fonts::packed_fonts()) {
        std::string rel = text::debian_font_file(f.family).substr(std::string(debian_fonts).size());
        auto diff = fonts::compare_shaping(text::font_file(f.family), (root / rel).string(), f.script,
            fonts::texts_in(texts, f.script));
        if (!diff) {
            std::fprintf(stderr, "font_needs: %s\n", diff.message().c_str());
            return 1;
        }
        for (const auto& d : *diff)
            std::printf("%s: '%s'\n  full: %s\n  cut:  %s\n", f.name, d.text.c_str(), d.full.c_str(), d.cut.c_str());
        differing += static_cast<int>(diff->size());
    }
    std::printf("%d texts shaped differently\n", differing);
    return differing == 0 ? 0 : 1;
}

}

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string mode = argv[1];
    std::ifstream in(argv[2]);
    if (!in) {
        std::fprintf(stderr, "font_needs: cannot read '%s'\n", argv[2]);
        return 1;
    }
    const std::vector<std::string> texts = fonts::app_texts(in);
    if (mode == "needs" && argc == 4)
        return needs(texts, argv[3]);
    if (mode == "shapes" && argc == 3)
        return shapes(texts);
    if (mode == "compare" && argc == 4)
        return compare(texts, argv[3]);
    return usage();
}
