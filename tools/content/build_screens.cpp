// build_screens GEOMETRY_DIR SCREENS_DIR          writes every screen file
// build_screens --check GEOMETRY_DIR SCREENS_DIR  exits 1 when SCREENS_DIR
//                                                 differs from what it would write
//
// Glyph screens come from the shared trace-screen layout, the glyph tables
// and the geometry files in GEOMETRY_DIR (one per family); glyphs without
// authored geometry get a plain provisional arrangement. A shape's track is
// drawn from its geometry. The build runs it into the build tree's content
// folder. A file whose bytes are already right is left untouched and a
// screen file that is no longer made is removed, so the folder holds
// exactly the screens of this build.
#include "glyphs/expectations.h"
#include "glyphs/families.h"
#include "glyphs/glyph_tables.h"
#include "tools/content/glyph_geometry.h"
#include "tools/content/menu_screens.h"
#include "tools/content/trace_screen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace bram;
using namespace bram::content;

namespace {

bool read_file(const fs::path& p, std::string& text)
{
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// The screen files (*.json) present in the folder.
std::set<std::string> json_files(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json")
            names.insert(it->path().filename().string());
    return names;
}

}

int main(int argc, char** argv)
{
    bool check = argc == 4 && std::string(argv[1]) == "--check";
    if (!(argc == 3 || check)) {
        std::fprintf(stderr, "usage: build_screens [--check] GEOMETRY_DIR SCREENS_DIR\n");
        return 2;
    }
    const fs::path geometry_dir = argv[argc - 2];
    const fs::path screens_dir = argv[argc - 1];
    std::error_code ec;
    if (!fs::is_directory(geometry_dir, ec)) {
        std::fprintf(stderr, "build_screens: no geometry folder at %s\n", geometry_dir.string().c_str());
        return 1;
    }
    auto geometry = load_geometry_folder(geometry_dir.string());
    int problems = 0;
    for (const auto& e : geometry.errors) {
        std::fprintf(stderr, "%s/%s\n", geometry_dir.string().c_str(), e.c_str());
        ++problems;
    }

    // Every glyph's geometry is checked against its row before any screen
    // is laid out, so a mistake stops the run early and writes nothing.
    for (const auto& row : all_glyph_rows()) {
        auto it = geometry.glyphs.find(std::string(row.screen));
        if (it == geometry.glyphs.end())
            continue;
        auto fits = check_geometry(it->second, derive_expectations(row));
        if (!fits) {
            std::fprintf(
                stderr, "%s: %s: %s\n", geometry_dir.string().c_str(), it->first.c_str(), fits.message().c_str());
            ++problems;
        }
    }
    if (problems)
        return 1;

    std::vector<named_screen> screens = menu_screens();
    for (const auto& row : all_glyph_rows()) {
        std::string screen(row.screen);
        auto expect = derive_expectations(row);
        auto p = glyph_screen_params(screen, std::string(row.class_name), find_glyph_screen(screen).number);
        p.expect = expect;
        auto it = geometry.glyphs.find(screen);
        if (it != geometry.glyphs.end()) {
            auto placed = place_glyph(it->second, p.picture);
            p.picture = placed.picture;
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

    if (!check)
        fs::create_directories(screens_dir, ec);
    std::set<std::string> stale = json_files(screens_dir);
    int differ = 0;
    for (const auto& s : screens) {
        const std::string name = s.name + ".json";
        const fs::path file = screens_dir / name;
        stale.erase(name);
        const std::string text = s.document.dump(1) + "\n";
        std::string present;
        const bool there = read_file(file, present);
        if (there && present == text)
            continue;
        if (check) {
            std::fprintf(stderr, "%s %s\n", file.string().c_str(), there ? "differs from what build_screens writes" : "is missing");
            ++differ;
            continue;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::fprintf(stderr, "build_screens: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    for (const auto& name : stale) {
        const fs::path file = screens_dir / name;
        if (check) {
            std::fprintf(stderr, "%s is no screen of the tables\n", file.string().c_str());
            ++differ;
        } else if (!fs::remove(file, ec)) {
            std::fprintf(stderr, "build_screens: cannot remove %s\n", file.string().c_str());
            return 1;
        }
    }
    if (check && differ)
        return 1;
    std::printf("%zu screens %s in %s\n", screens.size(), check ? "match" : "made", screens_dir.string().c_str());
    return 0;
}
