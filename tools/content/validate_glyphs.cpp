// validate_glyphs [--require-all] CONTENT_DIR
//
// Loads every glyph screen of CONTENT_DIR/screens and measures it against
// the picture drawn on screen: its structure, the dots inside the ink, how
// much of the glyph's centre line the dots' path follows, the evenness of
// the spacing along each stroke and its longest gap, stroke ends hidden
// under lit dots, previewed dots drawn over each other, the order in which
// the touch areas are entered, closed shapes, and a trace in writing order.
// Prints one line per glyph (with its smallest touch diameter) and
// exits 1 on any breach. Glyphs without authored geometry (a provisional
// arrangement) are listed but only their structure is judged, unless
// --require-all makes a missing geometry a breach too.
#include "app/headless_world.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "glyphs/expectations.h"
#include "glyphs/glyph_tables.h"
#include "tools/content/glyph_checks.h"
#include "tools/content/glyph_geometry.h"
#include "tools/content/trace_screen.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace bram;
using namespace bram::content;

int main(int argc, char** argv)
{
    bool require_all = false;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--require-all")
            require_all = true;
        else if (dir.empty() && a.rfind("--", 0) != 0)
            dir = a;
        else
            dir.clear(), i = argc;
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: validate_glyphs [--require-all] CONTENT_DIR\n");
        return 2;
    }
    auto geometry = load_geometry_folder(dir + "/glyphs/geometry");
    int failed = 0;
    for (const auto& e : geometry.errors) {
        std::fprintf(stderr, "glyphs/geometry: %s\n", e.c_str());
        ++failed;
    }

    headless_world screens;
    screens.library.add_directory(dir + "/screens");

    std::printf("%-22s %-9s %-11s %4s %9s %8s %7s %6s %6s %8s  %s\n", "screen", "glyph", "geometry", "dots", "in ink",
        "centre", "spacing", "gaps", "touch", "overlaps", "result");
    int authored = 0;
    int checked = 0;
    std::vector<std::string> notes;
    for (const auto& row : all_glyph_rows()) {
        std::string screen(row.screen);
        auto expect = derive_expectations(row);
        auto it = geometry.glyphs.find(screen);
        bool has_geometry = it != geometry.glyphs.end();
        std::vector<int> lengths;
        if (has_geometry)
            for (const auto& s : it->second.strokes)
                lengths.push_back(s.dots);
        else
            lengths = provisional_strokes(expect);

        screens.reset_world();
        world& w = *screens.w;
        screens.log.clear();
        std::string glyph = has_geometry && !it->second.label.empty() ? it->second.label : glyph_text(screen);
        if (glyph.empty())
            glyph = "shape";
        if (!w.load_now(screen)) {
            std::printf("%-22s %-9s cannot be loaded\n", screen.c_str(), glyph.c_str());
            notes.push_back(screen + ": the screen cannot be loaded");
            ++failed;
            continue;
        }
        ++checked;
        glyph_measure m = measure_glyph_screen(w, row, expect, lengths, has_geometry ? &it->second : nullptr);
        std::vector<std::string> judged;
        if (has_geometry) {
            ++authored;
            judged = m.breaches;
            if (m.least_touch < 2 * touch_radius - 1e-3f)
                notes.push_back(screen + ": touch areas down to " + std::to_string(m.least_touch).substr(0, 4) +
                    " units across where its dots stand close (reported, not failed)");
            // A screen written before its geometry changed is measured as it
            // stands, but the cause is said first.
            std::vector<vec2> expected = place_glyph(it->second, glyph_screen_params(screen, "", 0).picture).dots;
            world fresh(screens.registry, screens.log, screens.prefs);
            fresh.set_screen_library(&screens.library);
            if (fresh.load_now(screen)) {
                auto placed = dots_off_their_geometry(fresh, expected);
                if (!placed)
                    judged.insert(
                        judged.begin(), screen + ": out of date (" + placed.message() + "): run build_screens");
            }
        } else {
            // A provisional arrangement is not meant to sit on the ink; only
            // its structure counts.
            judged = m.structure;
            if (require_all)
                judged.push_back(screen + ": no authored geometry");
        }
        char on_ink[32], centre[32], spacing[32];
        std::snprintf(on_ink, sizeof on_ink, "%d/%d", m.dots_on_ink, m.dots);
        std::snprintf(centre, sizeof centre, "%.1f%%", 100 * m.centre_line_share);
        std::snprintf(spacing, sizeof spacing, "%.2f", m.spacing_ratio);
        const char* result = judged.empty() ? (has_geometry ? "ok" : "(provisional)") : "FAIL";
        // The glyph column is padded by code points, not bytes.
        std::string padded = glyph;
        std::size_t points = 0;
        for (unsigned char c : glyph)
            points += (c & 0xC0) != 0x80 ? 1 : 0;
        padded.append(points < 9 ? 9 - points : 0, ' ');
        std::printf("%-22s %s %-11s %4d %9s %8s %7s %6.2f %6.2f %8zu  %s\n", screen.c_str(), padded.c_str(),
            has_geometry ? "authored" : "provisional", m.dots, on_ink, centre, spacing, m.gap_over_median, m.least_touch,
            m.overlaps.size(), result);
        for (const auto& b : judged)
            notes.push_back(b);
        if (!judged.empty())
            ++failed;
    }
    std::printf("\n%d glyph screens measured, %d with authored geometry, %d failing\n", checked, authored, failed);
    for (const auto& n : notes)
        std::printf("  %s\n", n.c_str());
    return failed ? 1 : 0;
}
