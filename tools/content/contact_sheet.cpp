// contact_sheet [--columns N] [--cell PX] [--centre-line] CONTENT_DIR OUT.png [SCREEN..]
//
// One PNG with a cell per glyph screen (all of them when none is named):
// the picture as drawn on screen, each stroke in its own colour with its
// dots numbered, its start ringed and arrows along the way it is written.
// --centre-line also draws the centre line that the validator measures.
#include "app/headless_world.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "glyphs/expectations.h"
#include "glyphs/glyph_tables.h"
#include "system/fonts/glyph_picture.h"
#include "tools/content/glyph_checks.h"
#include "tools/content/glyph_geometry.h"
#include "tools/content/screen_ink.h"
#include "tools/content/sheet_canvas.h"
#include "tools/content/trace_screen.h"
#include "tracing/letters_all.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace bram;
using namespace bram::content;

namespace {

using image = sheet_canvas;

// The size is the cell's width in pixels. The title strip adds a twelfth of it to the height, so
// 360 gives a cell of 360 by 390.
struct cell_options {
    int size = 360;
    bool centre_line = false;
};

// Draws the screen already loaded in w with the cell's top left corner at (ox, oy). lengths holds
// the number of dots of each stroke in writing order and decides how the trail dots are grouped;
// authored is null for a provisional arrangement.
void draw_cell(image& img, int ox, int oy, world& w, const std::string& screen, const std::vector<int>& lengths,
    const glyph_geometry* authored, const cell_options& o)
{
    int label = o.size / 12;
    // Pixels per world unit, with 1.2 units of margin in all around the larger of the two boxes.
    // If that box were 4.8 units, a cell of 360 would give 360 / 6 = 60.
    float ppu = static_cast<float>(o.size) / (std::max(box_of_screen(w).size, glyph_box_size) + 1.2f);
    screen_ink ink = render_screen_ink(w, ppu);
    int top = oy + label;
    img.mask(ink.ink, ox, top, {0.70f, 0.76f, 0.86f}, 1);
    if (o.centre_line) {
        auto line = centre_line(ink.ink, static_cast<int>(spur_length * ppu));
        for (int y = 0; y < ink.ink.h; ++y)
            for (int x = 0; x < ink.ink.w; ++x)
                if (line[static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.ink.w) + static_cast<std::size_t>(x)])
                    img.blend(ox + x, top + y, {0.3f, 0.3f, 0.3f}, 0.8f);
    }
    // The glyph box.
    glyph_box box = box_of_screen(w);
    // World y grows upwards, so adding half the size gives the upper edge: b0 is the top left
    // corner and b1 the bottom right.
    vec2 b0 = ink.to_px({box.centre.x - box.size / 2, box.centre.y + box.size / 2});
    vec2 b1 = ink.to_px({box.centre.x + box.size / 2, box.centre.y - box.size / 2});
    // Ink pixels count from the picture's own corner; this shifts them to the sheet, below the
    // title strip.
    auto at_img = [&](vec2 px) { return vec2{px.x + static_cast<float>(ox), px.y + static_cast<float>(top)}; };
    colour frame{0.8f, 0.8f, 0.8f};
    vec2 c00 = at_img(b0), c11 = at_img(b1);
    img.segment(c00, {c11.x, c00.y}, 1, frame, 1);
    img.segment({c11.x, c00.y}, c11, 1, frame, 1);
    img.segment(c11, {c00.x, c11.y}, 1, frame, 1);
    img.segment({c00.x, c11.y}, c00, 1, frame, 1);

    std::string name = authored && !authored->label.empty() ? authored->label : glyph_text(screen);
    std::string title = screen + "  " + name + (authored ? "" : "  (provisional)");
    img.label(title, {static_cast<float>(ox + o.size / 2), static_cast<float>(oy + label / 2)}, label * 4 / 5, {0.1f, 0.1f, 0.1f});

    std::vector<vec2> dots;
    for (entity* d : trail_dots(w)) {
        vec3 p = d->world_position();
        dots.push_back(at_img(ink.to_px({p.x, p.y})));
    }
    if (dots.empty())
        return;
    // At 60 pixels per unit r is 18.
    float r = 0.3f * ppu; // the numbered marks, a little larger than a dot
    // k runs on through all strokes, while first marks where the current one begins. The bound on
    // k guards against lengths that add up to more dots than the screen has.
    std::size_t k = 0;
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        colour c = stroke_colours[s % (sizeof stroke_colours / sizeof stroke_colours[0])];
        std::size_t first = k;
        for (int i = 0; i < lengths[s] && k < dots.size(); ++i, ++k) {
            // The first dot of a stroke is not joined to the last dot of the stroke before it.
            if (k > first) {
                vec2 a = dots[k - 1], b = dots[k];
                img.segment(a, b, 2, c, 0.8f);
                float dx = b.x - a.x, dy = b.y - a.y;
                float len = std::hypot(dx, dy);
                // Close dots get a line but no arrow; with r at 18 the limit is 45 pixels. The
                // test also keeps len above zero for the division below.
                if (len > 2.5f * r) {
                    // An arrow head halfway, pointing the way the stroke goes.
                    float ux = dx / len, uy = dy / len;
                    // The head reaches from 0.4 r before the midpoint to 0.5 r past it. (-uy, ux)
                    // is at right angles to the stroke and gives the two base corners.
                    vec2 tip{(a.x + b.x) / 2 + ux * r * 0.5f, (a.y + b.y) / 2 + uy * r * 0.5f};
                    vec2 back{tip.x - ux * r * 0.9f, tip.y - uy * r * 0.9f};
                    img.triangle(tip, {back.x - uy * r * 0.45f, back.y + ux * r * 0.45f},
                        {back.x + uy * r * 0.45f, back.y - ux * r * 0.45f}, c, 0.9f);
                }
            }
        }
        // Marks are drawn after all the lines of the stroke, so that the lines do not cross over
        // them.
        for (std::size_t i = first; i < k; ++i) {
            img.disc(dots[i], r * 0.55f, c, 0.75f);
            img.ring(dots[i], r, 1.2f, c, 0.9f);
            if (i == first)
                img.ring(dots[i], r * 1.35f, 2.5f, c, 1);
        }
        // Numbers come last, over the stroke's marks, and count through the whole glyph without
        // starting again at each stroke.
        for (std::size_t i = first; i < k; ++i)
            img.label(std::to_string(i + 1), {dots[i].x + r * 1.25f, dots[i].y - r * 1.25f}, static_cast<int>(r * 1.3f), {0, 0, 0});
    }
}

}

// Works out the list of screens first, then loads and draws them one by one on a single sheet,
// which is saved only at the end: a screen that fails to load stops the run before anything is
// written. Exits with 2 for bad arguments or an unknown screen, and with 1 when loading or saving
// fails.
int main(int argc, char** argv)
{
    cell_options o;
    int columns = 4;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // atoi gives 0 for text that is no number, which the limits turn into 1 column here and a
        // cell of 100 below.
        if (a == "--columns" && i + 1 < argc)
            columns = std::max(1, std::atoi(argv[++i]));
        else if (a == "--cell" && i + 1 < argc)
            o.size = std::clamp(std::atoi(argv[++i]), 100, 2000);
        else if (a == "--centre-line")
            o.centre_line = true;
        else
            rest.push_back(a);
    }
    if (rest.size() < 2) {
        std::fprintf(stderr, "usage: contact_sheet [--columns N] [--cell PX] [--centre-line] CONTENT_DIR OUT.png [SCREEN..]\n");
        return 2;
    }
    std::string dir = rest[0];
    std::string out = rest[1];
    std::vector<const glyph_row*> rows;
    if (rest.size() == 2)
        for (const auto& row : all_glyph_rows())
            rows.push_back(&row);
    // Named screens keep the order of the command line, and one named twice gets two cells.
    for (std::size_t i = 2; i < rest.size(); ++i) {
        const glyph_row* row = find_glyph_row_by_screen(rest[i]);
        if (!row) {
            std::fprintf(stderr, "no glyph screen '%s'\n", rest[i].c_str());
            return 2;
        }
        rows.push_back(row);
    }
    auto geometry = load_geometry_folder(dir + "/glyphs/geometry");
    headless_world screens;
    screens.library.add_directory(dir + "/screens");

    int n = static_cast<int>(rows.size());
    // Three screens with 4 columns asked for give a sheet 3 cells wide, with no empty columns.
    columns = std::min(columns, n);
    // Rounds up: 10 screens in 4 columns need (10 + 3) / 4 = 3 lines.
    int lines = (n + columns - 1) / columns;
    int cell_h = o.size + o.size / 12;
    image img(columns * o.size, lines * cell_h);
    for (int i = 0; i < n; ++i) {
        std::string screen(rows[static_cast<std::size_t>(i)]->screen);
        // The world is reset before each load and w is bound afterwards, so no reference is
        // carried over from one screen to the next.
        screens.reset_world();
        world& w = *screens.w;
        if (!w.load_now(screen)) {
            std::fprintf(stderr, "%s cannot be loaded\n", screen.c_str());
            return 1;
        }
        auto it = geometry.glyphs.find(screen);
        std::vector<int> lengths;
        // The same choice between authored and provisional strokes that build_screens makes. The
        // grouping fits the dots only when the screens were built from this geometry.
        if (it != geometry.glyphs.end())
            for (const auto& s : it->second.strokes)
                lengths.push_back(s.dots);
        else
            lengths = provisional_strokes(derive_expectations(*rows[static_cast<std::size_t>(i)]));
        draw_cell(img, (i % columns) * o.size, (i / columns) * cell_h, w, screen, lengths,
            it != geometry.glyphs.end() ? &it->second : nullptr, o);
    }
    if (!img.save(out)) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), SDL_GetError());
        return 1;
    }
    std::printf("%s: %d glyphs\n", out.c_str(), n);
    return 0;
}
