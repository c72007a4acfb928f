#include "tools/content/trace_screen.h"

#include "engine/dot_tints.h"
#include "glyphs/families.h"
#include "tools/content/screen_ink.h"
#include "tools/content/writing_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bram::content {

glyph_box widened_box(vec2 lo, vec2 hi)
{
    glyph_box box{{glyph_box_x, glyph_box_y}, glyph_box_size};
    float half_x = std::max(std::fabs(lo.x - 0.5f), std::fabs(hi.x - 0.5f));
    float tall = hi.y - lo.y;
    if (half_x <= 0 || tall <= 0)
        return box;
    float by_width = (glyph_area_half_width - touch_radius) / half_x;
    float by_height = (glyph_area_top - glyph_area_bottom - 2 * touch_radius) / tall;
    float size = std::floor(std::min(by_width, by_height) * 100) / 100;
    if (size <= box.size)
        return box;
    // Centred on the middle of the glyph area, to a hundredth of a unit.
    float middle = (glyph_area_top + glyph_area_bottom) / 2;
    box.size = size;
    box.centre.y = std::round((middle - ((lo.y + hi.y) / 2 - 0.5f) * size) * 100) / 100;
    return box;
}

namespace {

// The width of the demonstration's trace, in world units.
constexpr float demo_width = 0.22f;
// Where the board's tick sits in the right column, and its size.
constexpr float board_check_row = -2.88f;
constexpr float board_check_size = 1.2f;
// The finger's own line: thinner than the demonstration's, and faint.
constexpr float finger_width = 0.14f;

// Keeps the screen files short and stable: world positions to a thousandth.
double round_to(float v, int places)
{
    double f = std::pow(10.0, places);
    return std::round(static_cast<double>(v) * f) / f;
}

// The dots' authored start: dot 1 done and lit; the dots previewed before
// dot 2 is lit at 100, 70 and 50, stopping at the first stroke end; the rest hidden.
int authored_alpha(int dot, const glyph_expectations& e)
{
    if (dot == 1)
        return 255;
    int first_end = e.stroke_ends.empty() ? e.dot_count : e.stroke_ends.front();
    if (dot > first_end || dot > 4)
        return 0;
    return dot_preview_alphas[dot - 2];
}

ojson dot_entity(int k, vec2 at, const trace_screen_params& p, float dot_size, float radius)
{
    ojson e = entity_json("dot_" + std::to_string(k), at.x, at.y);
    const auto& inactive = p.expect.inactive_entries;
    if (std::find(inactive.begin(), inactive.end(), k - 1) != inactive.end())
        e["active"] = false;
    int a = authored_alpha(k, p.expect);
    e["components"] = ojson::array({
        {{"class", "sprite_renderer"}, {"picture", "dot"}, {"tint", {255, 255, 255, a}}, {"size", {dot_size, dot_size}}},
        {{"class", "touch_collider"}, {"shape", "circle"}, {"radius", radius}},
        {{"class", p.glyph_class}, {"enabled", k == 1}},
    });
    ojson sparkle = entity_json("Sparkle", 0, 0);
    sparkle["active"] = false;
    sparkle["components"] = ojson::array({
        {{"class", "particle_effect"}, {"effect", "sparkle"}},
        {{"class", "audio_source"}, {"clip", "chime"}},
    });
    e["children"] = ojson::array({sparkle});
    return e;
}

// The dot path the trace is measured against: the strokes' dot counts and
// the printed stroke's half-width at every dot (a shape's track width where
// no picture was measured).
ojson trace_path_entity(const trace_screen_params& p, const std::vector<int>& strokes)
{
    ojson half_widths = ojson::array();
    for (std::size_t k = 0; k < p.dots.size(); ++k) {
        float half = k < p.ink_reach.size() ? p.ink_reach[k] : track_width / 2;
        half_widths.push_back(round_to(half, 3));
    }
    ojson e = entity_json("Trace_Path", 0, 0);
    e["components"] = ojson::array({
        {{"class", "glyph_path"}, {"trail", "Game_Manager"}, {"strokes", strokes}, {"half_widths", half_widths}},
        {{"class", "trace_accuracy"}, {"neat_effect", "Neat_Sparkle"}},
    });
    return e;
}

// The trace the demonstration leaves, one line a stroke, under the dots.
ojson demo_lines(const std::vector<int>& strokes)
{
    ojson demo = entity_json("Demo", 0, 0);
    demo["children"] = ojson::array();
    for (std::size_t k = 1; k <= strokes.size(); ++k) {
        ojson line = entity_json("Stroke_" + std::to_string(k), 0, 0);
        line["components"] = ojson::array({{{"class", "line_renderer"}, {"material", "chalk_yellow"},
            {"start_width", demo_width}, {"end_width", demo_width}}});
        demo["children"].push_back(line);
    }
    return demo;
}

// The demonstration: its player, the chalk tip and a mark on the first dot
// of every stroke, over the dots and shown only while it plays.
ojson show_me_entity(const std::vector<vec2>& dots, const std::vector<int>& strokes, float dot_size)
{
    ojson e = entity_json("Show_Me", 0, 0);
    e["components"] = ojson::array({{{"class", "show_me"}, {"path", "Trace_Path"}, {"lines", "Glyph/Demo"},
        {"tip", "Show_Me/Tip"}, {"starts", "Show_Me/Starts"}}});
    ojson starts = entity_json("Starts", 0, 0);
    starts["active"] = false;
    starts["children"] = ojson::array();
    std::size_t first = 0;
    const float mark = dot_size * 1.9f;
    for (std::size_t k = 0; k < strokes.size() && first < dots.size(); ++k) {
        ojson s = entity_json("Start_" + std::to_string(k + 1), dots[first].x, dots[first].y);
        s["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:stroke_start"}, {"size", {mark, mark}}}});
        starts["children"].push_back(s);
        first += static_cast<std::size_t>(std::max(0, strokes[k]));
    }
    ojson tip = entity_json("Tip", dots.empty() ? 0.0f : dots.front().x, dots.empty() ? 0.0f : dots.front().y);
    tip["active"] = false;
    tip["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:chalk_tip"}, {"size", {0.6, 0.6}}}});
    e["children"] = ojson::array({starts, tip});
    return e;
}

// The board's check of the chalk: over the board and its lines, the
// celebration of an accepted writing and the hint of a refused one.
ojson board_check_entity(const trace_screen_params& p)
{
    ojson e = entity_json("Board_Check", 0, 0);
    ojson check = {{"class", "board_check"}, {"board", "Black_Board"}, {"lines", "Black_Board/Lines"},
        {"tick", "Buttons/Board_Check"}, {"celebration", "Board_Check/Celebration"}, {"hint", "Board_Check/Hint"},
        {"compare", "Board_Check/Compare"}};
    if (p.check_chosen_letter)
        check["chosen_letter"] = true;
    else
        check["letter"] = p.check_letter;
    e["components"] = ojson::array({check});
    ojson celebration = entity_json("Celebration", 0, 0);
    celebration["active"] = false;
    celebration["components"] = ojson::array({
        {{"class", "particle_effect"}, {"effect", "celebration"}},
        {{"class", "audio_source"}, {"clip", "chime"}},
    });
    ojson hint = entity_json("Hint", 0, 0);
    hint["active"] = false;
    ojson compare = entity_json("Compare", 0, 0);
    compare["active"] = false;
    e["children"] = ojson::array({celebration, hint, compare});
    return e;
}

// The answers to a trace that goes wrong: the finger's faint line (under the
// dots) and the cue of the next move, which the tracing keeps on the dot to
// trace next.
ojson guide_entity()
{
    ojson e = entity_json("Guide", 0, 0);
    e["components"] = ojson::array({{{"class", "trace_guide"}, {"trail", "Game_Manager"}, {"path", "Trace_Path"},
                                        {"demo", "Show_Me"}, {"finger", "Glyph/Guide/Finger"}},
        {{"class", "move_cue"}}});
    ojson finger = entity_json("Finger", 0, 0);
    finger["components"] = ojson::array({{{"class", "line_renderer"}, {"start_color", {0.25, 0.45, 0.85, 0.45}},
        {"end_color", {0.25, 0.45, 0.85, 0.45}}, {"start_width", finger_width}, {"end_width", finger_width}}});
    e["children"] = ojson::array({finger});
    return e;
}

// The stars the glyph has earned, above the glyph area to the right of the
// caption, clear of the edge columns at every screen shape; off until one is earned.
ojson stars_entity()
{
    ojson e = entity_json("Stars", stars_x, stars_y);
    e["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "stars:0"},
                                        {"tint", {stars_tint[0], stars_tint[1], stars_tint[2], 255}},
                                        {"size", {stars_width, stars_height}}, {"enabled", false}},
        {{"class", "glyph_stars"}}});
    return e;
}

button_plan make_button(std::string name, float x, float y, std::string component, std::string op, std::string picture)
{
    button_plan b;
    b.name = std::move(name);
    b.x = x;
    b.y = y;
    b.target = "Game_Manager";
    b.component = std::move(component);
    b.operation = std::move(op);
    b.picture = std::move(picture);
    return b;
}

}

ojson trace_screen(const trace_screen_params& p)
{
    ojson entities = ojson::array();
    entities.push_back(camera_entity());

    ojson dot_paths = ojson::array();
    for (std::size_t k = 1; k <= p.dots.size(); ++k)
        dot_paths.push_back("Glyph/Dots/dot_" + std::to_string(k));

    ojson controller = {{"class", p.controller},
        {"Effects", "Effects"},
        {"black_board", "Black_Board"},
        {"Text_object", "Glyph/Caption"},
        {"Text_children", "Glyph"},
        {"line_draw_obj", "Line_Drawer"},
        {"caption_on_mark", "Buttons/Caption_On/Chosen"},
        {"caption_off_mark", "Buttons/Caption_Off/Chosen"}};
    for (auto it = p.extra_manager_fields.begin(); it != p.extra_manager_fields.end(); ++it)
        controller[it.key()] = it.value();
    ojson manager;
    manager["name"] = "Game_Manager";
    manager["components"] = ojson::array({controller, {{"class", "letters_All"}, {"all", dot_paths}}});
    entities.push_back(manager);
    entities.push_back(ad_manager_entity());
    entities.push_back(audio_manager_entity());
    entities.push_back(back_key_entity(p.back_val));

    // The glyph group: picture, caption and dots, hidden while the board is shown.
    ojson glyph = entity_json("Glyph", 0, 0);
    ojson picture = entity_json("Picture", p.box.centre.x, p.box.centre.y);
    if (!p.picture.empty())
        picture["components"] = ojson::array(
            {{{"class", "sprite_renderer"}, {"picture", p.picture}, {"size", {p.box.size, p.box.size}}}});
    ojson caption = entity_json("Caption", 0, 4.3f);
    if (p.sprite_caption)
        caption["components"] = ojson::array(
            {{{"class", "sprite_renderer"}, {"picture", "caption:" + p.caption}, {"size", {p.caption_width, 0.9}}, {"enabled", false}}});
    else
        caption["components"] =
            ojson::array({{{"class", "mesh_renderer"}, {"text", p.caption}, {"height", 0.9}, {"enabled", false}}});
    ojson dots = entity_json("Dots", 0, 0);
    dots["children"] = ojson::array();
    // Dots are half a unit across, smaller where neighbours along a stroke
    // stand closer; touch areas are larger than the dots (dot_layout.h).
    std::vector<vec2> at;
    for (auto u : p.dots)
        at.push_back(p.box.to_world(u));
    std::vector<int> strokes = p.strokes;
    if (strokes.empty())
        strokes.push_back(static_cast<int>(at.size()));
    float dot_size = dot_size_for(at, strokes, p.expect.stroke_ends);
    std::vector<float> radii = touch_radii(at, strokes, p.ink_reach);
    for (std::size_t k = 1; k <= at.size(); ++k)
        dots["children"].push_back(dot_entity(static_cast<int>(k), at[k - 1], p, dot_size, radii[k - 1]));
    glyph["children"] = ojson::array({picture});
    if (!p.track.empty()) {
        // The shape's outline: a wide pale line under the dots, in world units.
        ojson positions = ojson::array();
        for (auto u : p.track) {
            vec2 w = p.box.to_world(u);
            positions.push_back({round_to(w.x, 3), round_to(w.y, 3), 0});
        }
        ojson track = entity_json("Track", 0, 0);
        track["components"] = ojson::array({{{"class", "line_renderer"}, {"positions", positions},
            {"start_width", track_width}, {"end_width", track_width}, {"material", "track"}}});
        glyph["children"].push_back(track);
    }
    if (!p.glyph_class.empty()) {
        glyph["children"].push_back(demo_lines(strokes));
        glyph["children"].push_back(guide_entity());
    }
    glyph["children"].push_back(caption);
    glyph["children"].push_back(dots);
    if (!p.glyph_class.empty())
        glyph["children"].push_back(stars_entity());
    entities.push_back(glyph);

    ojson effects = entity_json("Effects", 0, 0);
    effects["active"] = false;
    effects["components"] = ojson::array({
        {{"class", "particle_effect"}, {"effect", "celebration"}},
        {{"class", "audio_source"}, {"clip", "cheer"}},
    });
    entities.push_back(effects);
    if (!p.glyph_class.empty()) {
        // The extra sparkle of a neat trace, round the glyph; no sound of its own.
        ojson neat = entity_json("Neat_Sparkle", p.box.centre.x, p.box.centre.y);
        neat["active"] = false;
        neat["components"] = ojson::array({{{"class", "particle_effect"}, {"effect", "neat"}}});
        entities.push_back(neat);
    }

    // The black board and the line drawer that draws on it.
    ojson board = entity_json("Black_Board", 0, 0);
    board["active"] = false;
    board["components"] = ojson::array({
        {{"class", "sprite_renderer"}, {"picture", "board"}, {"size", {board_width, board_height}}},
        {{"class", "touch_collider"}, {"shape", "box"}, {"size", {board_width, board_height}}},
    });
    board["children"] = ojson::array({entity_json("Lines", 0, 0)});
    entities.push_back(board);
    ojson drawer = entity_json("Line_Drawer", 0, 0);
    drawer["active"] = false;
    drawer["components"] = ojson::array({{{"class", "MultipleLines"},
        {"lineTemplate", "Line_Drawer/Line_Template"},
        {"MainCamera", "Main Camera"},
        {"lines", "Black_Board/Lines"}}});
    ojson line_template = entity_json("Line_Template", 0, 0);
    line_template["components"] = ojson::array({{{"class", "line_renderer"}, {"material", "chalk_white"}}});
    drawer["children"] = ojson::array({line_template});
    entities.push_back(drawer);
    entities.push_back(board_check_entity(p));

    // Buttons in the edge columns, clear of the glyph area and the board at
    // every screen shape: home, up to the menu, the caption switches and
    // previous on the left; reload, the board switches and next on the right.
    ojson buttons = entity_json("Buttons", 0, 0);
    buttons["children"] = ojson::array();
    auto add = [&](const button_plan& b) { buttons["children"].push_back(button_entity(b)); };
    auto edge_button = [&](std::string name, anchor_edge side, float y, std::string op, std::string picture) {
        auto b = make_button(std::move(name), 0, 0, p.controller, std::move(op), std::move(picture));
        place_at_edge(b, side, y);
        return b;
    };
    const auto left = anchor_edge::left;
    const auto right = anchor_edge::right;
    add(edge_button("Home", left, row(0), "home_btn_select", "button:home"));
    add(edge_button("Back", left, row(1), p.back_op, "button:menu"));
    add(edge_button("Reload", right, row(0), "reload_btn_select", "button:reload"));
    add(edge_button("Board", right, row(2), "black_board_select", "button:board"));
    add(edge_button("Glyph", right, row(3), "normal_board_select", "button:glyph"));
    {
        // The board's tick, in the right column's free row between Write and
        // Next, as large as the level buttons; it shows while the board does.
        auto tick = edge_button("Board_Check", right, board_check_row, "check", "button:board_check");
        tick.target = "Board_Check";
        tick.component = "board_check";
        tick.width = tick.height = board_check_size;
        ojson e = button_entity(tick);
        e["active"] = false;
        buttons["children"].push_back(e);
    }
    if (!p.glyph_class.empty()) {
        // "Show me" is for the child: behind no gate, in the free row of the right column.
        auto show = edge_button("Show_Me", right, row(1), "play", "button:show_me");
        show.target = "Show_Me";
        show.component = "show_me";
        add(show);
    }
    // The caption switches: a ring marks the one whose state is in force.
    for (auto caption : {edge_button("Caption_On", left, row(2), "text_visible_", "button:caption_on"),
             edge_button("Caption_Off", left, row(3), "text_visible_off", "button:caption_off")}) {
        ojson b = button_entity(caption);
        ojson chosen = entity_json("Chosen", 0, 0);
        chosen["active"] = false;
        chosen["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:chalk_mark"}, {"size", {1.55, 1.55}}}});
        b["children"] = ojson::array({chosen});
        buttons["children"].push_back(b);
    }
    if (!p.next_op.empty()) {
        // At a family's ends next or previous is drawn as disabled; it still
        // runs its operation, which loads nothing there.
        bool last = p.number >= p.family_size;
        auto next = edge_button("Next", right, bottom_row, p.next_op, last ? "button:next_off" : "button:next");
        next.arg = p.number;
        ojson next_entity = button_entity(next);
        if (!last && !p.glyph_class.empty()) {
            // Onward after a completion: the way on pulses.
            next_entity["components"].push_back({{"class", "pulse"}});
            next_entity["components"].push_back({{"class", "next_pulse"}, {"effects", "Effects"}});
        }
        buttons["children"].push_back(next_entity);
        auto previous = edge_button("Previous", left, bottom_row, p.prev_op, p.number <= 1 ? "button:previous_off" : "button:previous");
        previous.arg = p.number;
        add(previous);
    }
    if (!p.glyph_class.empty())
        for (const auto& b : level_buttons())
            buttons["children"].push_back(level_button_entity(b));
    entities.push_back(buttons);
    if (!p.glyph_class.empty()) {
        entities.push_back(show_me_entity(at, strokes, dot_size));
        entities.push_back(trace_path_entity(p, strokes));
        entities.push_back(writing_entity({at, strokes, dot_size, !p.track.empty()}));
    }
    for (const auto& extra : p.extra_entities)
        entities.push_back(extra);
    return screen_json(p.screen, entities);
}

glyph_placement place_glyph(const glyph_geometry& g, const std::string& plain)
{
    glyph_placement out;
    out.box = {{glyph_box_x, glyph_box_y}, glyph_box_size};
    out.picture = plain;
    if (plain.empty()) {
        out.dots = lay_out_dots(g, out.box, nullptr);
        return out;
    }
    // A heavier letter names its gain as a share of the box it is drawn in.
    auto heavier_in = [&](const glyph_box& box) {
        if (g.heavier <= 0 || !text::has_tamil(plain))
            return plain;
        char share[32];
        std::snprintf(share, sizeof share, "%.4f", static_cast<double>(g.heavier / box.size));
        return plain + std::string(text::heavier_mark) + share;
    };
    std::string picture = plain;
    if (text::has_tamil(picture)) {
        // Bounds of the ink and the dots in the unit box, from the usual box.
        // The plain letter's: a heavier one grows by half its gain on each
        // side, into the room the box keeps for the touch areas, and keeps
        // its size, so its dots stand as far apart.
        screen_ink ink = render_picture_ink(picture, out.box, 40);
        vec2 lo{1, 1}, hi{0, 0};
        auto grow = [&](vec2 u) {
            lo = {std::min(lo.x, u.x), std::min(lo.y, u.y)};
            hi = {std::max(hi.x, u.x), std::max(hi.y, u.y)};
        };
        for (int y = 0; y < ink.ink.h; ++y)
            for (int x = 0; x < ink.ink.w; ++x)
                if (ink.ink.at(x, y) >= 128)
                    grow(out.box.to_unit(ink.to_world({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})));
        for (auto u : sample_dots(g))
            grow(u);
        out.box = widened_box(lo, hi);
        picture = heavier_in(out.box);
    }
    out.picture = picture;
    screen_ink ink = render_picture_ink(picture, out.box, fine_px_per_unit);
    ink_depth depth = measure_depth(ink);
    out.dots = lay_out_dots(g, out.box, &depth);
    for (auto d : out.dots)
        out.ink_reach.push_back(ink_reach_at(depth, d));
    return out;
}

std::string shape_name(int number)
{
    static const char* const names[] = {
        "square", "rectangle", "triangle", "pentagon", "hexagon", "diamond", "circle", "oval", "heart", "star"};
    return number >= 1 && number <= 10 ? names[number - 1] : "shape " + std::to_string(number);
}

std::string glyph_text(const std::string& screen)
{
    auto g = find_glyph_screen(screen);
    return g.family ? family_text(*g.family, g.number) : "";
}

trace_screen_params glyph_screen_params(const std::string& screen, const std::string& glyph_class, int number)
{
    trace_screen_params p;
    p.screen = screen;
    p.glyph_class = glyph_class;
    p.number = number;
    p.next_op = "load_next_scene";
    p.prev_op = "load_pre_scene";
    p.back_op = "back_btn_select";
    std::string text = glyph_text(screen);
    p.caption = text;
    p.check_letter = screen;
    p.picture = "glyph:" + text;
    auto g = find_glyph_screen(screen);
    if (!g.family)
        return p;
    const glyph_family& f = *g.family;
    p.controller = f.controller;
    p.family_size = f.count;
    const trace_controller_row* ctl = find_trace_controller(f.controller);
    p.sprite_caption = ctl && ctl->caption == caption_kind::sprite;
    if (f.walk == walk_buttons::small) {
        p.next_op = "load_next_scene_small";
        p.prev_op = "load_pre_scene_small";
        p.back_op = "back_small_btn_select";
    }
    p.back_val = f.back_key;
    if (g.lone) {
        p.next_op.clear();
        p.prev_op.clear();
        p.back_op = f.lone.back_op;
        p.back_val = f.lone.back_key;
        p.family_size = 0;
    }
    if (f.look == glyph_look::shape_track) {
        // The caption names the shape; it is wider than a letter's.
        p.caption = shape_name(number);
        p.caption_width = 4.4f;
        p.picture.clear(); // the track drawn from the shape's geometry is its picture
    }
    return p;
}

}
