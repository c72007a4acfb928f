/*
 * Shows how the neatness of a family's traces develops. trend_of gathers the screens that belong
 * to the glyphs and leaves the reckoning to trend_of_screens. paint_trend turns the result into a
 * picture: a box with a small line in the left half of the area, and the words from trend_words in
 * the right half. The direction picks both the words and the colour they share with the line.
 */
#include "look/progress_trend.h"

#include "look/pictures.h"

#include <algorithm>

namespace bram::look {

namespace {

// The line's height range: right on the path at the top, two half-widths off and more at the bottom.
constexpr double line_floor = 2.0;

const paint neater_colour = rgb(76, 160, 90);
const paint steady_colour = rgb(120, 130, 150);
const paint less_neat_colour = rgb(226, 128, 40);

}

family_trend trend_of(const std::vector<completion>& record, const std::vector<progress_glyph>& glyphs)
{
    std::vector<std::string> screens;
    for (const auto& g : glyphs) {
        screens.push_back(g.screen);
        // The screens in `also` count towards the family just like the glyph's own; a screen named
        // twice is handed on twice.
        screens.insert(screens.end(), g.also.begin(), g.also.end());
    }
    return trend_of_screens(record, screens);
}

std::string trend_words(trend_direction d)
{
    switch (d) {
    case trend_direction::neater:
        return ui_text("neater");
    case trend_direction::steady:
        return ui_text("steady");
    case trend_direction::less_neat:
        return ui_text("less neat");
    case trend_direction::unknown:
        break;
    }
    return "-";
}

void paint_trend(canvas& c, text_source& text, const family_trend& t, point top_left, point size,
                 const interface_texts* texts)
{
    const float line_w = size.x * 0.5f;
    const float pad = size.y * 0.15f;
    const point box_centre{top_left.x + line_w / 2, top_left.y + size.y / 2};
    c.fill([&](point p) { return sd_round_box(p, box_centre, {line_w / 2, size.y / 2}, size.y * 0.18f); },
           rgb(232, 236, 243));
    const trend_direction d = t.direction();
    const paint colour = d == trend_direction::neater      ? neater_colour
                         : d == trend_direction::less_neat ? less_neat_colour
                                                           : steady_colour;
    // With no values yet, the box stays empty and just the words are painted.
    if (!t.recent.empty()) {
        std::vector<point> line;
        const float inner_w = line_w - 2 * pad;
        const float inner_h = size.y - 2 * pad;
        const std::size_t n = t.recent.size();
        for (std::size_t k = 0; k < n; ++k) {
            // Values from 0 to 2 fill the height from top to bottom and larger ones stay on the
            // bottom edge: with inner_h 28, a value of 1 lies 14 pixels down.
            const double a = std::clamp(t.recent[k], 0.0, line_floor);
            // A single point goes to the middle, which also avoids dividing by n - 1 = 0.
            const float x = n == 1 ? inner_w / 2 : inner_w * static_cast<float>(k) / static_cast<float>(n - 1);
            line.push_back({top_left.x + pad + x, top_left.y + pad + inner_h * static_cast<float>(a / line_floor)});
        }
        const float thick = std::max(1.5f, size.y * 0.06f);
        if (line.size() > 1)
            c.fill([&](point p) { return sd_polyline(p, line, thick); }, colour);
        // The last value gets a dot, so a line of one point shows too.
        c.fill([&](point p) { return sd_circle(p, line.back(), thick * 2); }, colour);
    }
    const std::string words = texts ? texts->text(trend_words(d)) : trend_words(d);
    paint_text_fitted(c, text, words, {top_left.x + line_w + (size.x - line_w) / 2, box_centre.y},
                      (size.x - line_w) * 0.9f, size.y * 0.7f, d == trend_direction::unknown ? steady_colour : colour,
                      text_fit::line);
}

}
