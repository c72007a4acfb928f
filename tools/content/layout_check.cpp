/*
 * Measures one dumped screen and returns its breaches as sentences; no state is kept between
 * calls. The helpers at the top turn an entity's JSON into boxes in world units. check_layout
 * first looks for an open gate, then walks the entities once, testing each active one against the
 * view and gathering buttons, dots and areas to keep clear. Only when those lists are complete
 * does it compare the buttons with each other, with the areas and dots, and with the glyph's ink
 * if a picture was given. The star rules are added last.
 */
#include "tools/content/layout_check.h"

#include "look/pictures.h"
#include "system/fonts/glyph_picture.h"
#include "tools/content/star_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bram::content {

namespace {

using json = nlohmann::json;

// Corners in world units with y up: x0, y0 is the lower left and x1, y1 the upper right. The
// comparisons below rely on x0 <= x1 and y0 <= y1.
struct box {
    float x0, y0, x1, y1;
    float w() const { return x1 - x0; }
    float h() const { return y1 - y0; }
};

// Overlap counts only past a hair, so boxes that merely touch pass.
constexpr float tolerance = 1e-3f;

bool overlap(const box& a, const box& b)
{
    return a.x0 < b.x1 - tolerance && b.x0 < a.x1 - tolerance && a.y0 < b.y1 - tolerance && b.y0 < a.y1 - tolerance;
}

// The space between two boxes that do not overlap: the wider of the two
// separations, across and up and down.
float gap_between(const box& a, const box& b)
{
    // On each axis one difference is the separation and the other is negative. For [0, 0 .. 1, 1]
    // and [1.2, 0 .. 2.2, 1] the result is 0.2 across against -1 up and down, so 0.2. Boxes set
    // diagonally count by their larger separation, not by the distance between corners.
    return std::max(std::max(a.x0 - b.x1, b.x0 - a.x1), std::max(a.y0 - b.y1, b.y0 - a.y1));
}

std::string show(const box& b)
{
    char s[96];
    std::snprintf(s, sizeof s, "[%.2f, %.2f .. %.2f, %.2f]", b.x0, b.y0, b.x1, b.y1);
    return s;
}

bool has_component(const json& e, const char* cls)
{
    for (const auto& c : e["components"])
        if (c["class"] == cls)
            return true;
    return false;
}

// The pointer leads into the dump itself, so it holds only while the dump lives unchanged. The
// entity must have a "components" key, since operator[] on a const json does not allow for a
// missing one.
const json* component(const json& e, const char* cls)
{
    for (const auto& c : e["components"])
        if (c["class"] == cls)
            return &c;
    return nullptr;
}

// Callers check first that "collider" is not null; the bounds are read in the order x0, y0, x1,
// y1.
box collider_box(const json& e)
{
    const auto& b = e["collider"]["bounds"];
    return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}

// Leaves `out` untouched when it returns false: no sprite, a disabled one, or one without width or
// height. Callers must not read the box then.
bool sprite_box(const json& e, box& out)
{
    const json* s = component(e, "sprite_renderer");
    if (!s || !s->at("fields").value("enabled", true))
        return false;
    const auto& size = s->at("fields")["size"];
    const auto& p = e["position"];
    // A negative size takes up the same space as a positive one, so only its magnitude counts.
    float hw = std::fabs(size[0].get<float>()) / 2;
    float hh = std::fabs(size[1].get<float>()) / 2;
    if (hw == 0 || hh == 0)
        return false;
    out = {p[0].get<float>() - hw, p[1].get<float>() - hh, p[0].get<float>() + hw, p[1].get<float>() + hh};
    return true;
}

}

float text_half_width(const std::string& text, float height)
{
    // The desktop draws a title with an em of `height` world units.
    return text::text_ink_width_em(text) * height / 2;
}

// `in.dump` must be set; `in.ink` may be null, which skips the ink checks.
std::vector<std::string> check_layout(const layout_input& in)
{
    std::vector<std::string> out;
    const json& d = *in.dump;
    const float vw = d["viewport"][0].get<float>();
    const float vh = d["viewport"][1].get<float>();
    // The view is always 10 units high and its width follows the viewport: 1920 by 1080 gives 5 *
    // 1920 / 1080, about 8.89 to each side.
    const float half_w = 5 * vw / vh;
    const box view{-half_w, -5, half_w, 5};
    bool glyph_screen = false;
    // `path` is the wording used in a breach, so for a kept-clear area it is a phrase such as "the
    // title".
    struct named {
        std::string path;
        box b;
        bool letter_tile = false;
    };
    std::vector<named> buttons, dots, keep_clear;
    const bool room_for_tiles = vw / vh >= room_for_letter_tiles - 1e-3f;
    // An open parental gate takes every touch: only its own buttons count then.
    std::string modal;
    // This needs a pass of its own, because a button may come before the gate in the list. The
    // trailing slash limits the prefix test to entities below the gate and keeps out a sibling
    // whose name merely starts the same.
    for (const auto& e : d["entities"])
        if (const json* g = component(e, "parental_gate"); g && e["active"].get<bool>() && g->at("fields").value("phase", 0) != 0)
            modal = e["path"].get<std::string>() + "/";
    for (const auto& e : d["entities"]) {
        const std::string path = e["path"];
        // Taken before the test for active entities, so an inactive board still keeps its place
        // clear; the same goes for recognising a glyph screen.
        if (e["name"] == "Black_Board" && !e["collider"].is_null())
            keep_clear.push_back({"the board " + path, collider_box(e)});
        if (e["name"] == "Glyph")
            glyph_screen = true;
        if (!e["active"].get<bool>())
            continue;
        // An inactive entity has already been skipped; a button whose collider is disabled takes
        // no touch and is left out too.
        bool is_button = (has_component(e, "button") || has_component(e, "eraser")) && !e["collider"].is_null() &&
            e["collider"]["enabled"].get<bool>();
        if (is_button && !modal.empty() && path.rfind(modal, 0) != 0)
            is_button = false;
        if (is_button) {
            box b = collider_box(e);
            const bool letter_tile = e["name"].get<std::string>().rfind("Letter_", 0) == 0;
            buttons.push_back({path, b, letter_tile});
            if (b.w() < min_touch_size - tolerance || b.h() < min_touch_size - tolerance)
                out.push_back(path + ": touch area " + show(b) + " is smaller than " + std::to_string(min_touch_size));
            // At 16:10 the ratio is 1.6, below 16:9, so smaller tiles pass there; the general
            // minimum above still applies.
            if (letter_tile && room_for_tiles && (b.w() < min_letter_tile - tolerance || b.h() < min_letter_tile - tolerance))
                out.push_back(path + ": the letter tile " + show(b) + " is smaller than " + std::to_string(min_letter_tile) +
                    " where the view has room");
        }
        // Looks at the component rather than `is_button`, so labels are checked even on buttons
        // that an open gate blocks.
        if (const json* s = component(e, "sprite_renderer"); s && has_component(e, "button")) {
            // The label drawn on the tile, in the colours the desktop paints it.
            const std::string picture = s->at("fields").value("picture", std::string());
            const std::string label = component(e, "button")->at("fields").value("label", std::string());
            const std::string prefix = "button:";
            if (picture.rfind(prefix, 0) == 0 && !label.empty() && look::draws_label(picture.substr(prefix.size()))) {
                const look::label_look l = look::button_label_look(picture.substr(prefix.size()), label);
                const float ratio = look::contrast_ratio(l.tile, l.text);
                const float height = std::fabs(s->at("fields")["size"][1].get<float>());
                // Labels are drawn at most 0.56 of their tile's height.
                const float need = height * 0.56f < large_label_height ? min_small_label_contrast : min_label_contrast;
                if (ratio < need) {
                    char r[48];
                    std::snprintf(r, sizeof r, "%.2f:1, under %.1f:1", ratio, need);
                    out.push_back(path + ": the label \"" + label + "\" stands out from its tile by " + r);
                }
            }
        }
        if (e["name"].get<std::string>().rfind("dot_", 0) == 0 && !e["collider"].is_null())
            dots.push_back({path, collider_box(e)});
        if (const json* m = component(e, "mesh_renderer")) {
            const json& f = m->at("fields");
            std::string text = f.value("text", std::string());
            float height = f.value("height", 0.f);
            if (f.value("enabled", true) && !text.empty() && height > 0) {
                float half = text_half_width(text, height);
                const auto& p = e["position"];
                box t{p[0].get<float>() - half, p[1].get<float>() - height / 2, p[0].get<float>() + half,
                    p[1].get<float>() + height / 2};
                if (t.x0 < view.x0 - tolerance || t.x1 > view.x1 + tolerance || t.y0 < view.y0 || t.y1 > view.y1)
                    out.push_back(path + ": the text \"" + text + "\" " + show(t) + " is cut off by the view " + show(view));
                // The title is kept clear with 0.1 to spare at each side, and only if it is really
                // drawn.
                if (e["name"] == "Title")
                    keep_clear.push_back({"the title", {t.x0 - 0.1f, t.y0, t.x1 + 0.1f, t.y1}});
            }
        }
        // A picture that covers the whole view (a shade) is meant to run past it.
        box s;
        // `s` is filled by sprite_box before the comparisons read it. A shade of 30 by 10.4 at the
        // centre reaches 15 and 5.2, past a 21:9 view's 11.67 and 5.
        bool fills_view = sprite_box(e, s) && s.x0 <= view.x0 && s.x1 >= view.x1 && s.y0 <= view.y0 && s.y1 >= view.y1;
        // The glyph's picture may run past the view where it has no ink;
        // with the ink at hand, its ink is what must be seen whole.
        bool glyph_picture = in.ink && path == "Glyph/Picture";
        if (!fills_view && !glyph_picture && sprite_box(e, s) && (s.x0 < view.x0 - tolerance || s.x1 > view.x1 + tolerance || s.y0 < view.y0 - tolerance ||
                                    s.y1 > view.y1 + tolerance))
            out.push_back(path + ": " + show(s) + " is cut off by the view " + show(view));
    }
    if (glyph_screen) {
        keep_clear.push_back({"the glyph area", {-glyph_area_half_width, glyph_area_bottom, glyph_area_half_width, glyph_area_top}});
        keep_clear.push_back({"the caption", {-2.5f, 3.85f, 2.5f, 4.75f}});
    }

    if (in.ink) {
        const screen_ink& ink = *in.ink;
        int outside = 0;
        for (int y = 0; y < ink.ink.h; ++y)
            for (int x = 0; x < ink.ink.w; ++x)
                if (ink.ink.at(x, y) >= 128) {
                    // Adding 0.5 tests the centre of the pixel rather than its corner.
                    vec2 p = ink.to_world({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                    outside += (p.x < view.x0 || p.x > view.x1 || p.y < view.y0 || p.y > view.y1) ? 1 : 0;
                }
        if (outside)
            out.push_back("the glyph's ink: " + std::to_string(outside) + " pixels are cut off by the view " + show(view));
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Starting at i + 1 reports each pair once, and the else below keeps an overlapping pair
        // from being reported as too close as well.
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            if (overlap(buttons[i].b, buttons[j].b))
                out.push_back(buttons[i].path + " " + show(buttons[i].b) + " overlaps " + buttons[j].path + " " +
                    show(buttons[j].b));
            else if ((buttons[i].letter_tile || buttons[j].letter_tile) &&
                gap_between(buttons[i].b, buttons[j].b) < min_tile_gap - tolerance)
                out.push_back(buttons[i].path + " " + show(buttons[i].b) + " is closer than " + std::to_string(min_tile_gap) +
                    " to " + buttons[j].path + " " + show(buttons[j].b));
        }
        for (const auto& k : keep_clear)
            if (overlap(buttons[i].b, k.b))
                out.push_back(buttons[i].path + " " + show(buttons[i].b) + " covers " + k.path + " " + show(k.b));
        for (const auto& dot : dots)
            if (overlap(buttons[i].b, dot.b))
                out.push_back(buttons[i].path + " covers the dot " + dot.path);
        if (in.ink) {
            // The glyph's own ink, as drawn, under the button.
            const screen_ink& ink = *in.ink;
            // Pixel rows count downwards while world y goes up, so the button's top edge y1 gives
            // the first row and y0 the last.
            vec2 a = ink.to_px({buttons[i].b.x0, buttons[i].b.y1});
            vec2 b = ink.to_px({buttons[i].b.x1, buttons[i].b.y0});
            int inked = 0;
            // The range is cut to the picture, and the + 1 takes in a pixel the edge only partly
            // covers: from 10.4 to 20.2 the columns are 10 to 20.
            for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(ink.ink.h, static_cast<int>(b.y) + 1); ++y)
                for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(ink.ink.w, static_cast<int>(b.x) + 1); ++x)
                    inked += ink.ink.at(x, y) >= 128 ? 1 : 0;
            if (inked)
                out.push_back(buttons[i].path + " covers " + std::to_string(inked) + " pixels of the glyph's ink");
        }
    }
    for (auto& breach : check_stars(d))
        out.push_back(std::move(breach));
    return out;
}

}
