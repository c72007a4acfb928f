/*
 * Builds one table of controller differences from the row and family tables, registers a component
 * class for each row that is not a browser, and carries out the screen's buttons. A controller
 * keeps only a reference to its row, which decides the caption's renderer, the back screens and
 * the numbered screens that next and previous walk. The board and caption operations switch
 * entities and renderers on the current screen, while the navigation operations call the banner
 * hook and then request a load.
 */
#include "tracing/trace_controller.h"

#include "engine/builtins.h"
#include "engine/world.h"
#include "tracing/ad_hooks.h"
#include "tracing/letters_all.h"

#include <vector>

namespace bram {

// The pointer leads into the static table, so it stays good after the call; a search that matches
// no name gives nullptr.
const controller_def* find_controller_def(std::string_view name)
{
    for (const auto& d : controller_defs())
        if (d.name == name)
            return &d;
    return nullptr;
}

const std::vector<controller_def>& controller_defs()
{
    // Built once, on the first call, and never changed afterwards. Controllers and the factories
    // made at registration hold references to its elements, so adding a row later could move them
    // and leave those references dangling.
    static const std::vector<controller_def> defs = [] {
        std::vector<controller_def> out;
        for (const auto& row : trace_controller_rows()) {
            controller_def d{.name = row.name,
                .caption = row.caption,
                .back_screen = row.back_screen,
                .has_ayutha_back = row.ayutha_back,
                .has_uyir_mei_back = row.uyir_mei_back,
                .browser = row.browser};
            for (const auto& f : glyph_families()) {
                if (f.controller != row.name)
                    continue;
                // A family walked by the main buttons replaces the back screen taken from the row;
                // any other family fills the small set instead. Each set has room for one family,
                // so if two families of a controller shared the same kind of walk, the later one
                // would win.
                if (f.walk == walk_buttons::main) {
                    d.back_screen = f.back_screen;
                    d.walk_prefix = f.prefix;
                    d.walk_count = f.count;
                } else {
                    d.small_back_screen = f.back_screen;
                    d.small_walk_prefix = f.prefix;
                    d.small_walk_count = f.count;
                }
            }
            out.push_back(d);
        }
        return out;
    }();
    return defs;
}

void trace_controller::visit_fields(field_visitor& v)
{
    v("tocu_enabled", touch_enabled);
    v("Effects", effects);
    v("black_board", black_board);
    v("Text_object", text_object);
    v("Text_children", text_children);
    v("line_draw_obj", line_drawer);
    v("caption_on_mark", caption_on_mark);
    v("caption_off_mark", caption_off_mark);
}

void trace_controller::start() { mark_caption_state(); }

void trace_controller::update()
{
    // A press and a release in the same frame leave the flag false.
    if (w().input().pointer().went_down)
        touch_enabled = true;
    if (w().input().pointer().went_up)
        touch_enabled = false;
}

void trace_controller::black_board_select()
{
    w().entities().require(black_board, "black_board").set_active(true);
    w().entities().require(text_children, "Text_children").set_active(false);
    w().entities().require(line_drawer, "line_draw_obj").set_active(true);
}

void trace_controller::normal_board_select()
{
    w().entities().require(black_board, "black_board").set_active(false);
    w().entities().require(text_children, "Text_children").set_active(true);
    // The dots' list is looked up on the controller's own entity, not through a handle, so both
    // components must sit together. The first child of every dot is switched off, which means each
    // dot needs at least one child.
    auto& trail = owner().require<letters_all>();
    for (int k = 0; k < static_cast<int>(trail.all.size()); ++k)
        trail.entry(k).child(0).set_active(false);
    entity& drawer = w().entities().require(line_drawer, "line_draw_obj");
    // The drawer is reached by class name and operation name, so renaming either at its
    // registration breaks this call without a compile error.
    component& lines = drawer.require_component("MultipleLines");
    // The stroke in progress ends; the lines drawn stay.
    w().call_operation(lines, "stop_draw");
    drawer.set_active(false);
}

void trace_controller::set_caption(bool on)
{
    entity& text = w().entities().require(text_object, "Text_object");
    // Only the renderer is switched, so the caption's entity stays active. The marks are then set
    // from the renderer's real state rather than from the argument.
    if (m_def.caption == caption_kind::mesh)
        text.require<mesh_renderer>().enabled = on;
    else
        text.require<sprite_renderer>().enabled = on;
    mark_caption_state();
}

void trace_controller::mark_caption_state()
{
    entity* text = w().entities().resolve(text_object);
    if (!text)
        return;
    bool on = false;
    // The mesh counts only when the row asks for a mesh caption; otherwise the sprite is read.
    // With neither renderer the caption counts as off, and the off mark is shown.
    if (auto* m = text->get<mesh_renderer>(); m && m_def.caption == caption_kind::mesh)
        on = m->enabled;
    else if (auto* s = text->get<sprite_renderer>())
        on = s->enabled;
    if (entity* mark = w().entities().resolve(caption_on_mark))
        mark->set_active(on);
    if (entity* mark = w().entities().resolve(caption_off_mark))
        mark->set_active(!on);
}

void trace_controller::text_visible_on() { set_caption(true); }
void trace_controller::text_visible_off() { set_caption(false); }

void trace_controller::home_btn_select()
{
    banner_hook(w());
    w().request_load("Intro");
    interstitial_hook(w());
}

void trace_controller::reload_btn_select()
{
    banner_hook(w());
    w().request_load(w().current_screen());
}

void trace_controller::back_btn_select()
{
    banner_hook(w());
    w().request_load(m_def.back_screen);
    interstitial_hook(w());
}

void trace_controller::back_small_btn_select()
{
    banner_hook(w());
    w().request_load(m_def.small_back_screen);
    interstitial_hook(w());
}

void trace_controller::ayutha_back_btn_select()
{
    banner_hook(w());
    w().request_load("Tamil_All");
}

void trace_controller::uyir_mei_back_btn_select()
{
    banner_hook(w());
    w().request_load("uyir_mei_all");
}

void trace_controller::walk(std::string_view prefix, int count, int val, int step)
{
    // No wrap-around: next accepts 1..count-1, previous 2..count; anything else loads nothing.
    bool accepted = step > 0 ? (val >= 1 && val < count) : (val >= 2 && val <= count);
    if (prefix.empty() || !accepted)
        return;
    w().request_load(std::string(prefix) + std::to_string(val + step));
}

void trace_controller::load_next_scene(int val)
{
    // The hook comes before the range test in walk, so it runs even at the end of a family, where
    // no load follows.
    banner_hook(w());
    walk(m_def.walk_prefix, m_def.walk_count, val, +1);
}

void trace_controller::load_pre_scene(int val)
{
    banner_hook(w());
    walk(m_def.walk_prefix, m_def.walk_count, val, -1);
}

void trace_controller::load_next_scene_small(int val)
{
    banner_hook(w());
    walk(m_def.small_walk_prefix, m_def.small_walk_count, val, +1);
}

void trace_controller::load_pre_scene_small(int val)
{
    banner_hook(w());
    walk(m_def.small_walk_prefix, m_def.small_walk_count, val, -1);
}

void register_trace_controllers(component_registry& registry)
{
    for (const auto& def : controller_defs()) {
        if (def.browser)
            continue;
        // The factory captures the row by reference, which is sound because the row lives in the
        // static table and not in this loop.
        auto b = registry.add<trace_controller>(std::string(def.name), [&def] { return std::make_unique<trace_controller>(def); });
        add_common_controller_ops<trace_controller>(b, def);
    }
}

}
