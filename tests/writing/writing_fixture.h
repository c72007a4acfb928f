#pragma once
// The templates of all 103 glyph screens, read from the built screens, and
// writings made from them: moved, scaled, turned, jittered, sampled at other
// densities and speeds, strokes joined or split, and the faulty ones.
#include "engine/log.h"
#include "glyphs/families.h"
#include "glyphs/glyph_tables.h"
#include "writing/stroke_check.h"
#include "writing/template_library.h"

#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bram::writing::testing {

struct glyph_set {
    app_log log;
    template_library library{std::string(BRAM_CONTENT_DIR) + "/screens", log};
    std::vector<const glyph_template*> all;                // the 103, in the family table's order
    std::map<std::string, std::string> family_of;          // screen -> family label
    std::map<std::string, family_templates> families;      // label -> templates

    glyph_set()
    {
        std::map<std::string, std::vector<std::string>> screens;
        for (const auto& row : all_glyph_rows()) {
            const std::string screen(row.screen);
            const glyph_screen g = find_glyph_screen(screen);
            const std::string label = g.family ? std::string(g.family->label) : "none";
            screens[label].push_back(screen);
            family_of[screen] = label;
            all.push_back(library.glyph(screen));
        }
        for (const auto& [label, names] : screens)
            families[label] = library.family(names);
    }
    const family_templates& family(const glyph_template& t) const { return families.at(family_of.at(t.screen)); }
};

// One shared copy: reading 103 screens once is enough for every test.
inline const glyph_set& glyphs()
{
    static const glyph_set set;
    return set;
}

// The template of a glyph screen; the test stops when there is none.
inline const glyph_template& glyph(const std::string& screen)
{
    for (const glyph_template* t : glyphs().all)
        if (t && t->screen == screen)
            return *t;
    throw std::runtime_error("no glyph screen " + screen);
}

// A writing in the making: the template's dots as polylines.
using lines = std::vector<polyline>;

inline lines template_lines(const glyph_template& t) { return t.lines(); }

inline vec2 glyph_centre(const glyph_template& t) { return bounds(t.lines()).centre(); }

// Scaled by `scale` and turned by `degrees` about the glyph's centre, then moved.
inline lines transformed(const lines& in, vec2 centre, float scale, float degrees, vec2 shift)
{
    const float a = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(a), s = std::sin(a);
    lines out = in;
    for (auto& line : out)
        for (auto& p : line) {
            const float x = (p.x - centre.x) * scale, y = (p.y - centre.y) * scale;
            p = {centre.x + c * x - s * y + shift.x, centre.y + s * x + c * y + shift.y};
        }
    return out;
}

inline lines jittered(const lines& in, const std::vector<float>& amounts, unsigned seed);

// Each point moved by up to `amount` in a random direction (seeded).
inline lines jittered(const lines& in, float amount, unsigned seed)
{
    return jittered(in, std::vector<float>(in.size(), amount), seed);
}

// Each point of stroke k moved by up to amounts[k].
inline lines jittered(const lines& in, const std::vector<float>& amounts, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>);
    std::uniform_real_distribution<float> share(0, 1);
    lines out = in;
    for (std::size_t k = 0; k < out.size(); ++k)
        for (auto& p : out[k]) {
            const float a = angle(rng), r = amounts[k] * share(rng);
            p = {p.x + r * std::cos(a), p.y + r * std::sin(a)};
        }
    return out;
}

// A third of each stroke's half-width: a steady hand's wobble.
inline std::vector<float> third_of_half_widths(const glyph_template& t)
{
    std::vector<float> out;
    for (const auto& s : t.strokes)
        out.push_back(s.half_width() / 3);
    return out;
}

// Each stroke sampled at `count` points along it (a dot stays one point).
inline lines sampled(const lines& in, int count)
{
    lines out;
    for (const auto& line : in)
        out.push_back(length(line) > 0 ? resample(line, count) : line);
    return out;
}

// The lines written at `speed` world units a second, with a short pause
// between strokes; a dot is held for `dot_hold` seconds.
inline std::vector<child_stroke> written(const lines& in, float speed, float dot_hold = 0.05f)
{
    std::vector<child_stroke> out;
    float t = 0;
    for (const auto& line : in) {
        child_stroke s;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (k > 0)
                t += distance(line[k - 1], line[k]) / speed;
            s.points.push_back({line[k], t});
        }
        if (line.size() == 1 || length(line) == 0) {
            s.points.push_back({line.back(), t + dot_hold});
            t += dot_hold;
        }
        out.push_back(std::move(s));
        t += 0.3f;
    }
    return out;
}

inline std::vector<child_stroke> written(const lines& in) { return written(in, 6.0f); }

}
