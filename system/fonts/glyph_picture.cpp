#include "system/fonts/glyph_picture.h"

#include "system/fonts/font_face.h"
#include "system/fonts/font_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace bram::text {

namespace {

// Share of the picture the glyph may fill; the rest is a margin all round.
constexpr float fill = 0.9f;
constexpr float caption_width = 0.96f;
// The size at which the font's proportions are measured.
constexpr int reference_size = 1000;

enum class script { latin, tamil };

struct face {
    std::unique_ptr<font_face> font;
    std::string path;
    bool tried = false;
    // Latin only: the highest and lowest ink of the letters with ascenders
    // at the reference size, relative to the baseline (up is positive).
    int top = 0;
    int bottom = 0;
};

std::mutex guard;
face faces[2];
std::function<void(const std::string&)> log_line = [](const std::string& s) { std::fprintf(stderr, "%s\n", s.c_str()); };

face* open_face(script which)
{
    face& f = faces[which == script::tamil ? 1 : 0];
    if (f.tried)
        return f.font ? &f : nullptr;
    f.tried = true;
    const std::string wanted = font_file(which == script::tamil ? font_family::noto_sans_tamil : font_family::andika);
    auto open_or_none = [](const std::string& path) -> std::unique_ptr<font_face> {
        auto opened = font_face::open(path, reference_size);
        return opened ? opened.take() : nullptr;
    };
    f.font = open_or_none(wanted);
    f.path = wanted;
    if (!f.font) {
        const std::string dejavu = font_file(font_family::dejavu_sans);
        f.font = open_or_none(dejavu);
        f.path = dejavu;
        log_line("glyph pictures: cannot open " + wanted + ", using " + (f.font ? dejavu : std::string("no font")));
    }
    if (!f.font) {
        f.path.clear();
        return nullptr;
    }
    if (which == script::tamil) {
        // Vowel signs go before, after or around the consonant; shaping as
        // Tamil, left to right, puts them where a reader expects them.
        f.font->set_script("Taml");
    } else {
        // The letters with ascenders are the family's tallest ordinary glyphs.
        const char* tallest = "bdfhkl";
        f.top = 0;
        f.bottom = 0;
        for (const char* c = tallest; *c; ++c) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0;
            if (f.font->glyph_box(static_cast<char32_t>(*c), minx, maxx, miny, maxy)) {
                f.top = std::max(f.top, maxy);
                f.bottom = std::min(f.bottom, miny);
            }
        }
        if (f.top <= f.bottom)
            f.top = f.bottom + reference_size;
    }
    return &f;
}

// One rendered line: its coverage and the box of its ink.
struct line {
    coverage c;
    int ascent = 0; // baseline row, from the top
    int height = 0; // the font's line height
    int ink_x0 = 0, ink_x1 = -1, ink_y0 = 0, ink_y1 = -1; // inclusive; empty when x1 < x0
};

line render_line(face& f, const std::string& text, int size)
{
    line out;
    f.font->set_size(std::max(1, size));
    out.ascent = f.font->ascent();
    out.height = f.font->height();
    out.c = f.font->render(text);
    out.ink_x0 = out.c.w;
    out.ink_y0 = out.c.h;
    for (int y = 0; y < out.c.h; ++y)
        for (int x = 0; x < out.c.w; ++x)
            if (out.c.at(x, y)) {
                out.ink_x0 = std::min(out.ink_x0, x);
                out.ink_x1 = std::max(out.ink_x1, x);
                out.ink_y0 = std::min(out.ink_y0, y);
                out.ink_y1 = std::max(out.ink_y1, y);
            }
    return out;
}

bool has_ink(const line& l) { return l.ink_x1 >= l.ink_x0; }

// Copies the line into the picture with its pixel (0, 0) at (dx, dy).
void place(coverage& into, const line& l, int dx, int dy)
{
    for (int y = 0; y < l.c.h; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= into.h)
            continue;
        for (int x = 0; x < l.c.w; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= into.w)
                continue;
            into.a[static_cast<std::size_t>(ty) * static_cast<std::size_t>(into.w) + static_cast<std::size_t>(tx)] = l.c.at(x, y);
        }
    }
}

int centred(int space, int from, int to) { return static_cast<int>(std::lround((space - (to - from + 1)) / 2.0)) - from; }

void latin_glyph(coverage& out, face& f, const std::string& text)
{
    float h = static_cast<float>(out.h);
    float scale = fill * h / static_cast<float>(f.top - f.bottom); // pixels per reference unit
    line l = render_line(f, text, static_cast<int>(std::lround(scale * reference_size)));
    if (!has_ink(l))
        return;
    // The few glyphs taller or wider than the letters with ascenders (j, Q,
    // W, 10) are made just small enough to fit.
    float over = std::max(static_cast<float>(l.ink_x1 - l.ink_x0 + 1) / (fill * static_cast<float>(out.w)),
        static_cast<float>(l.ink_y1 - l.ink_y0 + 1) / (fill * h));
    if (over > 1) {
        l = render_line(f, text, static_cast<int>(scale * reference_size / over));
        if (!has_ink(l))
            return;
    }
    place(out, l, centred(out.w, l.ink_x0, l.ink_x1), centred(out.h, l.ink_y0, l.ink_y1));
}

void tamil_glyph(coverage& out, face& f, const std::string& text, float heavier)
{
    int probe = std::max(8, static_cast<int>(0.6f * static_cast<float>(out.h)));
    f.font->set_heavier(0);
    line l = render_line(f, text, probe);
    if (!has_ink(l))
        return;
    float sx = fill * static_cast<float>(out.w) / static_cast<float>(l.ink_x1 - l.ink_x0 + 1);
    float sy = fill * static_cast<float>(out.h) / static_cast<float>(l.ink_y1 - l.ink_y0 + 1);
    // A heavier letter keeps the size and centre lines of the plain one: its
    // strokes grow evenly on both sides, into the margin.
    f.font->set_heavier(heavier * static_cast<float>(out.h));
    l = render_line(f, text, static_cast<int>(std::lround(probe * std::min(sx, sy))));
    f.font->set_heavier(0);
    if (!has_ink(l))
        return;
    place(out, l, centred(out.w, l.ink_x0, l.ink_x1), centred(out.h, l.ink_y0, l.ink_y1));
}

void caption(coverage& out, face& f, const std::string& text)
{
    f.font->set_size(reference_size);
    float per_size = static_cast<float>(f.font->height()) / reference_size;
    int size = static_cast<int>(fill * static_cast<float>(out.h) / per_size);
    line l = render_line(f, text, size);
    if (!has_ink(l))
        return;
    int ink_w = l.ink_x1 - l.ink_x0 + 1;
    if (ink_w > out.w * caption_width) {
        l = render_line(f, text, static_cast<int>(size * caption_width * static_cast<float>(out.w) / static_cast<float>(ink_w)));
        if (!has_ink(l))
            return;
    }
    place(out, l, centred(out.w, l.ink_x0, l.ink_x1), static_cast<int>(std::lround((out.h - l.height) / 2.0)));
}

struct parsed {
    enum kind { glyph, caption, unknown } k = unknown;
    std::string text;
    float heavier = 0; // a glyph's strokes made wider by this share of the picture's height
};

parsed parse(std::string_view name)
{
    parsed p;
    for (auto [prefix, k] : {std::pair{std::string_view("glyph:"), parsed::glyph}, {std::string_view("caption:"), parsed::caption}})
        if (name.substr(0, prefix.size()) == prefix) {
            p.k = k;
            p.text = std::string(name.substr(prefix.size()));
        }
    if (p.k != parsed::glyph)
        return p;
    const std::string_view mark = heavier_mark;
    if (auto at = p.text.rfind(mark); at != std::string::npos) {
        const std::string number = p.text.substr(at + mark.size());
        char* end = nullptr;
        const float v = std::strtof(number.c_str(), &end);
        // A share that is no number, or past what keeps a letter a letter, draws the plain glyph.
        if (end && *end == '\0' && !number.empty() && v >= 0 && v <= most_heavier)
            p.heavier = v;
        p.text.resize(at);
    }
    return p;
}

}

coverage render_picture(std::string_view name, int width_px, int height_px, std::string* error)
{
    coverage out;
    out.w = std::max(0, width_px);
    out.h = std::max(0, height_px);
    out.a.assign(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h), 0);
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return out;
    };
    parsed p = parse(name);
    if (p.k == parsed::unknown)
        return fail("not a glyph or caption picture: '" + std::string(name) + "'");
    if (p.text.empty())
        return fail("no text to draw in '" + std::string(name) + "'");
    if (out.w == 0 || out.h == 0)
        return out;
    std::lock_guard lock(guard);
    bool tamil = has_tamil(p.text);
    face* f = open_face(tamil ? script::tamil : script::latin);
    if (!f)
        return fail("no font for '" + std::string(name) + "'");
    if (p.k == parsed::caption)
        caption(out, *f, p.text);
    else if (tamil)
        tamil_glyph(out, *f, p.text, p.heavier);
    else
        latin_glyph(out, *f, p.text);
    if (error)
        error->clear();
    return out;
}

float text_ink_width_em(std::string_view text)
{
    if (text.empty())
        return 0;
    std::lock_guard lock(guard);
    face* f = open_face(has_tamil(text) ? script::tamil : script::latin);
    if (!f)
        return 0;
    line l = render_line(*f, std::string(text), reference_size);
    if (!has_ink(l))
        return 0;
    return static_cast<float>(l.ink_x1 - l.ink_x0 + 1) / reference_size;
}

std::string picture_font_path(std::string_view name)
{
    parsed p = parse(name);
    std::lock_guard lock(guard);
    face* f = open_face(has_tamil(p.text) ? script::tamil : script::latin);
    return f ? f->path : std::string();
}

void set_picture_log(std::function<void(const std::string&)> log)
{
    std::lock_guard lock(guard);
    log_line = log ? std::move(log) : [](const std::string& s) { std::fprintf(stderr, "%s\n", s.c_str()); };
}

bool has_tamil(std::string_view s)
{
    // The Tamil block is encoded as E0 AE xx or E0 AF xx.
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xE0 &&
            (static_cast<unsigned char>(s[i + 1]) == 0xAE || static_cast<unsigned char>(s[i + 1]) == 0xAF))
            return true;
    return false;
}

}
