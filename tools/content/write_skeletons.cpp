// write_skeletons GEOMETRY_DIR OUT.json
//
// Writes the forms the black board's check compares a writing with: every
// glyph screen's letter (a shape from its own geometry) and the 216
// combined letters, as centre lines sampled at an even spacing
// (writing/letter_forms.h). The build runs it into the build tree's
// content folder; the file is rewritten only when its bytes change.
#include "glyphs/families.h"
#include "glyphs/glyph_tables.h"
#include "glyphs/tamil_letters.h"
#include "tools/content/glyph_geometry.h"
#include "tools/content/letter_skeleton.h"
#include "tools/content/trace_screen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace bram;
using namespace bram::content;

namespace {

// The set a glyph screen's letter is told apart from: the Tamil letters
// together, any other family on its own.
std::string set_of_screen(const glyph_family& f)
{
    if (f.prefix == "Tamil_" || f.prefix == "mei_")
        return std::string(writing::tamil_set);
    return std::string(f.prefix);
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_skeletons GEOMETRY_DIR OUT.json\n");
        return 2;
    }
    auto geometry = load_geometry_folder(argv[1]);
    std::vector<writing::letter_form> forms;
    int problems = 0;
    auto add = [&](writing::letter_form f, std::string name, std::string set, const std::string& error) {
        if (f.points.empty()) {
            std::fprintf(stderr, "write_skeletons: %s has no ink to thin%s%s\n", name.c_str(), error.empty() ? "" : ": ", error.c_str());
            ++problems;
            return;
        }
        f.name = std::move(name);
        f.set = std::move(set);
        forms.push_back(std::move(f));
    };
    for (const auto& family : glyph_families())
        for (const auto& row : family.rows()) {
            const std::string screen(row.screen);
            std::string error;
            writing::letter_form f;
            if (family.look == glyph_look::shape_track) {
                auto it = geometry.glyphs.find(screen);
                if (it == geometry.glyphs.end()) {
                    std::fprintf(stderr, "write_skeletons: %s has no geometry\n", screen.c_str());
                    ++problems;
                    continue;
                }
                std::vector<std::vector<vec2>> curves;
                for (const auto& s : it->second.strokes)
                    curves.push_back(stroke_curve(s));
                f = skeleton_of_curves(curves);
            } else {
                f = skeleton_of_picture("glyph:" + glyph_text(screen), &error);
            }
            add(std::move(f), screen, set_of_screen(family), error);
        }
    for (int n = 1; n <= combined_letter_count; ++n) {
        std::string error;
        add(skeleton_of_picture("glyph:" + combined_letter(n), &error), combined_letter_name(n),
            std::string(writing::tamil_set), error);
    }
    if (problems)
        return 1;

    const std::filesystem::path out = argv[2];
    const std::string text = writing::letter_forms::write(forms, skeleton_spacing);
    std::ifstream old(out, std::ios::binary);
    std::ostringstream present;
    if (old)
        present << old.rdbuf();
    if (!old || present.str() != text) {
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            std::fprintf(stderr, "write_skeletons: cannot write %s\n", out.string().c_str());
            return 1;
        }
    }
    std::printf("%zu letter forms in %s\n", forms.size(), out.string().c_str());
    return 0;
}
