#include "tools/content/writing_parts.h"

#include <algorithm>
#include <cmath>

namespace bram::content {

namespace {

// Between Caption_Off (row 3) and the bottom row, two buttons a column.
constexpr float level_size = 1.2f;
constexpr float upper_level_row = -1.62f;
constexpr float lower_level_row = -2.88f;
// The child's ink and the lines of the writing guide, world units wide.
constexpr double ink_width = 0.3;
constexpr double guide_width = 0.06;

double round3(float v) { return std::round(static_cast<double>(v) * 1000) / 1000; }

ojson line_entity(const std::string& name, const ojson& positions, double width, ojson colour)
{
    ojson e = entity_json(name, 0, 0);
    e["components"] = ojson::array({{{"class", "line_renderer"}, {"positions", positions}, {"start_width", width},
        {"end_width", width}, {"start_color", colour}, {"end_color", colour}, {"world_space", true}}});
    return e;
}

}

std::vector<button_plan> level_buttons()
{
    struct place {
        const char* name;
        const char* picture;
        anchor_edge side;
        float y;
    };
    const place places[] = {
        {"Level_Trace", "button:level_trace_chosen", anchor_edge::left, upper_level_row},
        {"Level_Starts", "button:level_starts", anchor_edge::left, lower_level_row},
        {"Level_Write", "button:level_write", anchor_edge::right, upper_level_row},
    };
    std::vector<button_plan> out;
    int level = 0;
    for (const place& at : places) {
        button_plan b;
        b.name = at.name;
        b.target = "Writing";
        b.component = "free_writing";
        b.operation = "choose_level";
        b.arg = level++;
        b.picture = at.picture;
        b.width = b.height = level_size;
        place_at_edge(b, at.side, at.y);
        out.push_back(b);
    }
    return out;
}

ojson level_button_entity(const button_plan& b)
{
    ojson e = button_entity(b);
    // In the button's top right corner, inside its touch area.
    ojson star = entity_json("Star", 0.38f, 0.38f);
    star["active"] = false;
    star["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:level_star"}, {"size", {0.5, 0.5}}}});
    e["children"] = ojson::array({star});
    return e;
}

ojson writing_entity(const writing_params& p)
{
    const std::string parts = "Writing/Parts";
    ojson levels = ojson::array({"Buttons/Level_Trace", "Buttons/Level_Starts", "Buttons/Level_Write"});
    ojson writer = {{"class", "free_writing"}, {"path", "Trace_Path"}, {"demo", "Show_Me"}, {"glyph", "Glyph"},
        {"dots", "Glyph/Dots"}, {"model", p.model_is_track ? "Glyph/Track" : "Glyph/Picture"}, {"effects", "Effects"},
        {"parts", parts}, {"guide", parts + "/Guide"}, {"starts", parts + "/Starts"},
        {"first_dot", parts + "/First_Dot"}, {"ink", parts + "/Ink"}, {"looks_like", parts + "/Looks_Like"},
        {"clean", parts + "/Clean"}, {"chime", parts + "/Chime"}, {"levels", levels}};
    ojson writing = entity_json("Writing", 0, 0);
    writing["components"] = ojson::array({writer});

    // Each stroke's start with the way it goes: from its first dot to its second.
    ojson starts = entity_json("Starts", 0, 0);
    starts["children"] = ojson::array();
    std::size_t first = 0;
    for (std::size_t k = 0; k < p.strokes.size() && first < p.dots.size(); ++k) {
        const vec2 a = p.dots[first];
        const std::size_t n = static_cast<std::size_t>(std::max(0, p.strokes[k]));
        const vec2 b = n > 1 && first + 1 < p.dots.size() ? p.dots[first + 1] : vec2{a.x + 1, a.y};
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        ojson s = entity_json("Start_" + std::to_string(k + 1), a.x, a.y);
        s["active"] = false;
        s["components"] = ojson::array({{{"class", "cue_mark"},
            {"way", {round3(len > 0 ? (b.x - a.x) / len : 1), round3(len > 0 ? (b.y - a.y) / len : 0)}},
            {"size", round3(p.dot_size)}}});
        starts["children"].push_back(s);
        first += n;
    }

    // The writing guide: the top and base lines of the model's dots, across the glyph area.
    float top = -1e9f, base = 1e9f;
    for (vec2 d : p.dots) {
        top = std::max(top, d.y);
        base = std::min(base, d.y);
    }
    if (p.dots.empty())
        top = base = 0;
    const ojson faint = {0.55, 0.62, 0.74, 0.55};
    ojson guide = entity_json("Guide", 0, 0);
    guide["active"] = false;
    guide["children"] = ojson::array({
        line_entity("Top", ojson::array({{-4.6, round3(top), 0}, {4.6, round3(top), 0}}), guide_width, faint),
        line_entity("Base", ojson::array({{-4.6, round3(base), 0}, {4.6, round3(base), 0}}), guide_width, faint),
    });

    const vec2 start = p.dots.empty() ? vec2{} : p.dots.front();
    ojson first_dot = entity_json("First_Dot", start.x, start.y);
    first_dot["active"] = false;
    first_dot["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "dot"},
        {"tint", {255, 255, 255, 255}}, {"size", {0.28, 0.28}}}});

    // The accepted strokes, a clean line each, and the ink the finger leaves:
    // a line for each stroke written since the last one accepted, as many as
    // the template's strokes and two more, for strokes written in pieces.
    ojson clean = entity_json("Clean", 0, 0);
    clean["children"] = ojson::array();
    for (std::size_t k = 1; k <= p.strokes.size(); ++k)
        clean["children"].push_back(line_entity("Stroke_" + std::to_string(k), ojson::array(), ink_width, {1, 1, 1, 1}));
    ojson ink = entity_json("Ink", 0, 0);
    ink["children"] = ojson::array();
    for (std::size_t k = 1; k <= p.strokes.size() + 2; ++k)
        ink["children"].push_back(line_entity("Line_" + std::to_string(k), ojson::array(), ink_width, {1, 1, 1, 1}));

    ojson looks_like = entity_json("Looks_Like", 0, 0);
    looks_like["active"] = false;
    // Its picture is the other glyph's, set when one is shown.
    looks_like["components"] = ojson::array({{{"class", "sprite_renderer"}, {"size", {1.8, 1.8}}}});

    ojson chime = entity_json("Chime", 0, 0);
    chime["active"] = false;
    chime["components"] = ojson::array({{{"class", "audio_source"}, {"clip", "chime"}}});

    ojson holder = entity_json("Parts", 0, 0);
    holder["children"] = ojson::array({guide, starts, first_dot, clean, ink, looks_like, chime});
    writing["children"] = ojson::array({holder});
    return writing;
}

}
