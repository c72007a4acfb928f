/*
 * Measures the stars' box in a state dump against the view, the glyph area and the tappable
 * buttons, then compares their tinted colour with the background behind them. One pass over the
 * entities gathers the stars and the buttons, so their order in the dump does not matter. The
 * checks after it are independent, and one screen can give several messages.
 */
#include "tools/content/star_check.h"

#include "look/background.h"
#include "look/contrast.h"
#include "look/pictures.h"
#include "tools/content/dot_layout.h"

#include <cmath>
#include <cstdio>

namespace bram::content {

namespace {

using json = nlohmann::json;

// Returns a pointer into the dump itself, so it is valid only as long as the dump is; null if the
// entity has no such component.
const json* component_of(const json& e, const char* cls)
{
    for (const auto& c : e["components"])
        if (c["class"] == cls)
            return &c["fields"];
    return nullptr;
}

// World units with y up; (x0, y0) is the lower left corner.
struct area {
    float x0, y0, x1, y1;
};

bool overlap(const area& a, const area& b)
{
    // Boxes that merely touch do not count: one ending at x = 5 and another starting there are
    // apart, despite float rounding.
    constexpr float hair = 1e-3f;
    return a.x0 < b.x1 - hair && b.x0 < a.x1 - hair && a.y0 < b.y1 - hair && b.y0 < a.y1 - hair;
}

std::string show(const area& b)
{
    char s[96];
    std::snprintf(s, sizeof s, "[%.2f, %.2f .. %.2f, %.2f]", b.x0, b.y0, b.x1, b.y1);
    return s;
}

}

std::vector<std::string> check_stars(const json& dump)
{
    std::vector<std::string> out;
    const json* stars = nullptr;
    std::vector<std::pair<std::string, area>> buttons;
    for (const auto& e : dump["entities"]) {
        if (e["path"] == "Glyph/Stars")
            stars = &e;
        // Only buttons that can take a tap count: active, with an enabled collider.
        if (component_of(e, "button") && e["active"].get<bool>() && !e["collider"].is_null() && e["collider"]["enabled"].get<bool>()) {
            const auto& b = e["collider"]["bounds"];
            buttons.push_back({e["path"], {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()}});
        }
    }
    if (!stars)
        return out;
    const json* sprite = component_of(*stars, "sprite_renderer");
    if (!sprite) {
        out.push_back("Glyph/Stars: no sprite_renderer to show the stars");
        return out;
    }
    // The view is 10 units high, so half its width is 5 times the aspect: 8 for a 1600 by 1000
    // viewport.
    const float half_view = 5 * dump["viewport"][0].get<float>() / dump["viewport"][1].get<float>();
    const auto& p = (*stars)["position"];
    // A negative size would swap the box's corners and upset every comparison below, hence fabs.
    const float hw = std::fabs((*sprite)["size"][0].get<float>()) / 2, hh = std::fabs((*sprite)["size"][1].get<float>()) / 2;
    const area box{p[0].get<float>() - hw, p[1].get<float>() - hh, p[0].get<float>() + hw, p[1].get<float>() + hh};
    if (box.x0 < -half_view || box.x1 > half_view || box.y0 < -5 || box.y1 > 5)
        out.push_back("Glyph/Stars " + show(box) + " is cut off by the view");
    const area glyph{-glyph_area_half_width, glyph_area_bottom, glyph_area_half_width, glyph_area_top};
    if (overlap(box, glyph))
        out.push_back("Glyph/Stars " + show(box) + " covers the glyph area " + show(glyph));
    for (const auto& [path, b] : buttons)
        if (overlap(box, b))
            out.push_back("Glyph/Stars " + show(box) + " covers the button " + path + " " + show(b));

    // The gold as drawn: the picture's colour times the sprite's tint.
    const auto& tint = (*sprite)["tint"];
    const look::paint gold = look::palette::star;
    const std::array<int, 3> drawn{static_cast<int>(std::lround(gold.r * tint[0].get<float>())),
        static_cast<int>(std::lround(gold.g * tint[1].get<float>())), static_cast<int>(std::lround(gold.b * tint[2].get<float>()))};
    // Behind them, every row of the background from their top to their bottom.
    double least = 21;
    // Steps up in twentieths of a unit; the small allowance keeps rounding in the running sum from
    // losing the top row.
    for (float y = box.y0; y <= box.y1 + 1e-4f; y += 0.05f)
        least = std::min(least, look::contrast_ratio(drawn, look::background_at((5 - y) / 10)));
    if (least < least_star_contrast) {
        char s[160];
        std::snprintf(s, sizeof s, "Glyph/Stars: the gold (%d, %d, %d) stands only %.2f:1 against the background, less than %.0f:1",
            drawn[0], drawn[1], drawn[2], least, least_star_contrast);
        out.push_back(s);
    }
    return out;
}

}
