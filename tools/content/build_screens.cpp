// build_screens CONTENT_DIR          writes every authored screen file
// build_screens --check CONTENT_DIR  exits 1 when a committed file differs
//
// Glyph screens come from the shared trace-screen layout, the glyph tables
// and the geometry files in CONTENT_DIR/glyphs/geometry/ (one per family);
// glyphs without authored geometry get a plain provisional arrangement.
// A shape's track is drawn from its geometry.
#include "glyphs/expectations.h"
#include "glyphs/families.h"
#include "glyphs/glyph_tables.h"
#include "tools/content/glyph_geometry.h"
#include "tools/content/menu_screens.h"
#include "tools/content/trace_screen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace bram;
using namespace bram::content;

namespace {

std::string read_file(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}


}

int main(int argc, char** argv)
{
    bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (!(argc == 2 || check)) {
        std::fprintf(stderr, "usage: build_screens [--check] CONTENT_DIR\n");
        return 2;
    }
    fs::path content = argv[argc - 1];
    auto geometry = load_geometry_folder((content / "glyphs" / "geometry").string());
    int problems = 0;
    for (const auto& e : geometry.errors) {
        std::fprintf(stderr, "glyphs/geometry/%s\n", e.c_str());
        ++problems;
    }

    std::vector<named_screen> screens = menu_screens();
    for (const auto& row : all_glyph_rows()) {
        std::string screen(row.screen);
        auto expect = derive_expectations(row);
        auto p = glyph_screen_params(screen, std::string(row.class_name), find_glyph_screen(screen).number);
        p.expect = expect;
        auto it = geometry.glyphs.find(screen);
        if (it != geometry.glyphs.end()) {
            std::string wrong = check_geometry(it->second, expect);
            if (!wrong.empty()) {
                std::fprintf(stderr, "glyphs/geometry: %s: %s\n", screen.c_str(), wrong.c_str());
                ++problems;
                continue;
            }
            auto placed = place_glyph(it->second, p.picture);
            p.box = placed.box;
            p.ink_reach = placed.ink_reach;
            for (auto d : placed.dots)
                p.dots.push_back(p.box.to_unit(d));
            for (const auto& s : it->second.strokes)
                p.strokes.push_back(s.dots);
            if (find_glyph_screen(screen).family->look == glyph_look::shape_track)
                p.track = joined_curve(it->second);
        } else {
            p.dots = provisional_dots(expect);
        }
        screens.push_back({screen, trace_screen(p)});
    }
    if (problems)
        return 1;

    int differ = 0;
    fs::create_directories(content / "screens");
    for (const auto& s : screens) {
        fs::path file = content / "screens" / (s.name + ".json");
        std::string text = s.document.dump(1) + "\n";
        if (check) {
            if (read_file(file) != text) {
                std::fprintf(stderr, "%s is out of date: run build_screens %s\n", file.string().c_str(), content.string().c_str());
                ++differ;
            }
            continue;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    if (check && differ)
        return 1;
    std::printf("%zu screens %s\n", screens.size(), check ? "up to date" : "written");
    return 0;
}
