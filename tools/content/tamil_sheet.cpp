// tamil_sheet vowels CONTENT_DIR OUT.png      the 12 vowels and the aytham
// tamil_sheet consonants CONTENT_DIR OUT.png  the 18 consonants
// tamil_sheet combined CONTENT_DIR OUT.png    the 216 combined letters
//
// Contact sheets for checking the Tamil content by eye. "vowels" and
// "consonants" draw each traced glyph as its screen shows it, every stroke
// in its own colour with numbered dots, its start ringed and arrows the way
// it is written. "combined" draws the pictures of the letter screen's list,
// in letter-number order, one row per consonant and one column per vowel
// sign, so that a sign out of place or a dotted circle stands out.
// Labels are Latin only: the caption font has no Latin letters for mixed text.
#include "app/headless_world.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "glyphs/expectations.h"
#include "glyphs/glyph_tables.h"
#include "navigation/browser.h"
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

const colour ink_colour{0.70f, 0.76f, 0.86f};
const colour black{0.1f, 0.1f, 0.1f};

using canvas = sheet_canvas;
// Labels here are narrower than the contact sheet's: Latin text beside Tamil titles.
constexpr float label_width = 2.0f / 3.0f;

// The authored screens of the content folder, each loaded into a world of its own.
struct screens : headless_world {
    explicit screens(const std::string& dir) { library.add_directory(dir + "/screens"); }
};

bool in_family(const glyph_row& row, const std::string& controller) { return std::string(row.controller) == controller; }

void draw_traced(canvas& img, int ox, int oy, int size, world& w, const std::string& screen, const std::vector<int>& lengths)
{
    int title = size / 10;
    float ppu = static_cast<float>(size) / (std::max(box_of_screen(w).size, glyph_box_size) + 1.2f);
    screen_ink ink = render_screen_ink(w, ppu);
    int top = oy + title;
    img.mask(ink.ink, ox, top, ink_colour, 1);
    img.label(screen, {static_cast<float>(ox) + size * 0.38f, static_cast<float>(oy + title / 2)}, title * 3 / 4, black, label_width);
    img.picture("glyph:" + glyph_text(screen), {static_cast<float>(ox) + size * 0.85f, static_cast<float>(oy + title / 2)}, title, title, black);

    std::vector<vec2> dots;
    for (entity* d : trail_dots(w)) {
        vec3 p = d->world_position();
        vec2 px = ink.to_px({p.x, p.y});
        dots.push_back({px.x + static_cast<float>(ox), px.y + static_cast<float>(top)});
    }
    if (dots.empty())
        return;
    float r = 0.3f * ppu; // the numbered marks, a little larger than a dot
    std::size_t k = 0;
    for (std::size_t s = 0; s < lengths.size() && k < dots.size(); ++s) {
        colour c = stroke_colours[s % (sizeof stroke_colours / sizeof stroke_colours[0])];
        std::size_t first = k;
        std::size_t last = std::min(dots.size(), k + static_cast<std::size_t>(lengths[s]));
        for (std::size_t i = first + 1; i < last; ++i) {
            img.segment(dots[i - 1], dots[i], 1.5f, c, 0.8f);
            if (std::hypot(dots[i].x - dots[i - 1].x, dots[i].y - dots[i - 1].y) > 2.2f * r)
                img.arrow(dots[i - 1], dots[i], r * 0.9f, c);
        }
        for (std::size_t i = first; i < last; ++i) {
            img.disc(dots[i], r * 0.5f, c, 0.7f);
            if (i == first)
                img.ring(dots[i], r * 1.2f, 2.0f, c, 1);
        }
        for (std::size_t i = first; i < last; ++i)
            img.label(std::to_string(i + 1), {dots[i].x + r, dots[i].y - r}, std::max(9, static_cast<int>(r * 1.2f)), black, label_width);
        k = last;
    }
}

int traced_sheet(const std::string& controller, const std::string& dir, const std::string& out)
{
    screens s(dir);
    auto geometry = load_geometry_folder(dir + "/glyphs/geometry");
    std::vector<const glyph_row*> rows;
    for (const auto& row : all_glyph_rows())
        if (in_family(row, controller))
            rows.push_back(&row);
    const int columns = 5, size = 360;
    int lines = static_cast<int>((rows.size() + columns - 1) / columns);
    int cell_h = size + size / 10;
    canvas img(columns * size, lines * cell_h);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string screen(rows[i]->screen);
        s.reset_world();
        world& w = *s.w;
        if (!w.load_now(screen)) {
            std::fprintf(stderr, "%s cannot be loaded\n", screen.c_str());
            return 1;
        }
        std::vector<int> lengths;
        if (auto it = geometry.glyphs.find(screen); it != geometry.glyphs.end())
            for (const auto& st : it->second.strokes)
                lengths.push_back(st.dots);
        else
            lengths = provisional_strokes(derive_expectations(*rows[i]));
        int col = static_cast<int>(i) % columns, line = static_cast<int>(i) / columns;
        draw_traced(img, col * size, line * cell_h, size, w, screen, lengths);
    }
    if (!img.save(out)) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), SDL_GetError());
        return 1;
    }
    std::printf("%s: %zu traced glyphs\n", out.c_str(), rows.size());
    return 0;
}

int combined_sheet(const std::string& dir, const std::string& out)
{
    screens s(dir);
    world& w = *s.w;
    if (!w.load_now("uyir_mei_general")) {
        std::fprintf(stderr, "uyir_mei_general cannot be loaded\n");
        return 1;
    }
    entity* gm = w.entities().find_path("Game_Manager");
    auto* letters = gm ? gm->get<uyir_mei_cmn>() : nullptr;
    if (!letters || letters->all.empty()) {
        std::fprintf(stderr, "uyir_mei_general has no letter pictures\n");
        return 1;
    }
    const int columns = 12, cell = 96, label = 14, margin = 30;
    int count = static_cast<int>(letters->all.size());
    int lines = (count + columns - 1) / columns;
    canvas img(margin + columns * cell, margin + lines * (cell + label));
    for (int c = 0; c < columns; ++c)
        img.label(std::to_string(c + 1), {static_cast<float>(margin + c * cell + cell / 2), margin / 2.0f}, 16, black, label_width);
    for (int n = 0; n < count; ++n) {
        int col = n % columns, line = n / columns;
        int x = margin + col * cell, y = margin + line * (cell + label);
        if (col == 0)
            img.label(std::to_string(line + 1), {margin / 2.0f, static_cast<float>(y + cell / 2)}, 16, black, label_width);
        // The frame shows the picture's box: a sign drawn outside it is cut off.
        colour frame{0.85f, 0.85f, 0.85f};
        img.segment({static_cast<float>(x + 2), static_cast<float>(y + 2)}, {static_cast<float>(x + cell - 2), static_cast<float>(y + 2)}, 1, frame, 1);
        img.segment({static_cast<float>(x + 2), static_cast<float>(y + cell - 2)}, {static_cast<float>(x + cell - 2), static_cast<float>(y + cell - 2)}, 1, frame, 1);
        img.segment({static_cast<float>(x + 2), static_cast<float>(y + 2)}, {static_cast<float>(x + 2), static_cast<float>(y + cell - 2)}, 1, frame, 1);
        img.segment({static_cast<float>(x + cell - 2), static_cast<float>(y + 2)}, {static_cast<float>(x + cell - 2), static_cast<float>(y + cell - 2)}, 1, frame, 1);
        std::string why;
        auto pic = text::render_picture(letters->all[static_cast<std::size_t>(n)], cell - 8, cell - 8, &why);
        if (!why.empty())
            std::fprintf(stderr, "letter %d (%s): %s\n", n + 1, letters->all[static_cast<std::size_t>(n)].c_str(), why.c_str());
        img.mask(pic, x + 4, y + 4, black, 1);
        img.label(std::to_string(n + 1), {static_cast<float>(x + cell / 2), static_cast<float>(y + cell + label / 2 - 1)}, label - 2, {0.45f, 0.45f, 0.45f}, label_width);
    }
    if (!img.save(out)) {
        std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), SDL_GetError());
        return 1;
    }
    std::printf("%s: %d combined letters\n", out.c_str(), count);
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "vowels")
        return traced_sheet("cmn", argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "consonants")
        return traced_sheet("mei_cmn", argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "combined")
        return combined_sheet(argv[2], argv[3]);
    std::fprintf(stderr, "usage: tamil_sheet vowels|consonants|combined CONTENT_DIR OUT.png\n");
    return 2;
}
