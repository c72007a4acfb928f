#pragma once
// The trace screen controllers: one class per glyph family (cmn,
// english_cmn, mei_cmn, numbers_cmn, shape_cmn, and uyir_mei_cmn, which
// navigation/browser.h extends with page operations), all this one
// C++ type with a row of differences. Each owns the touch flag that the dots
// consult, switches between the glyph and the black board, shows and hides
// the caption, and carries the screen's button operations.
#include "engine/component.h"
#include "engine/component_registry.h"
#include "glyphs/families.h"

#include <string_view>
#include <vector>

namespace bram {

class component_registry;

// What sets one controller class apart, put together from its row and its
// families' rows in glyphs/families.h.
struct controller_def {
    std::string_view name = {};
    caption_kind caption = caption_kind::mesh;
    std::string_view back_screen = {};
    // The family walked by next and previous: "prefix" + number, 1..count. Empty: next and previous load nothing.
    std::string_view walk_prefix = {};
    int walk_count = 0;
    // The family walked by the _small operations (english_cmn's small letters); empty: none.
    std::string_view small_back_screen = {};
    std::string_view small_walk_prefix = {};
    int small_walk_count = 0;
    bool has_ayutha_back = false;
    bool has_uyir_mei_back = false;
    bool browser = false; // registered with its page operations by navigation/browser.cpp
};

class trace_controller : public component {
public:
    explicit trace_controller(const controller_def& def) : m_def(def) {}

    // Bound as "tocu_enabled": true while the pointer is held; the dots consult it.
    bool touch_enabled = false;
    entity_handle effects;       // "Effects": the completion effect
    entity_handle black_board;
    entity_handle text_object;   // "Text_object": the caption
    entity_handle text_children; // "Text_children": hidden while the black board shows
    entity_handle line_drawer;   // "line_draw_obj": the entity with the free-hand line drawer
    // The marks on the caption buttons: the one of the state in force is shown. Optional.
    entity_handle caption_on_mark;
    entity_handle caption_off_mark;

    // Marks the caption button of the state the screen starts in.
    void start() override;
    void update() override;

    void black_board_select();
    void normal_board_select();
    // The operation "text_visible_": shows the caption.
    void text_visible_on();
    void text_visible_off();
    void home_btn_select();
    void reload_btn_select();
    void back_btn_select();
    void back_small_btn_select();
    void ayutha_back_btn_select();
    void uyir_mei_back_btn_select();
    void load_next_scene(int val);
    void load_pre_scene(int val);
    void load_next_scene_small(int val);
    void load_pre_scene_small(int val);

    const controller_def& def() const { return m_def; }

    void visit_fields(field_visitor& v) override;

private:
    void set_caption(bool on);
    void mark_caption_state();
    void walk(std::string_view prefix, int count, int val, int step);

    const controller_def& m_def;
};

// The six controller classes, in the order of their rows.
const std::vector<controller_def>& controller_defs();

// The controller class of that name; nullptr when there is none.
const controller_def* find_controller_def(std::string_view name);

// The operations every controller class has, and those its def gives it.
template <typename T> void add_common_controller_ops(class_builder<T>& b, const controller_def& def)
{
    b.op("black_board_select", &T::black_board_select)
        .op("normal_board_select", &T::normal_board_select)
        .op("text_visible_", &T::text_visible_on)
        .op("text_visible_off", &T::text_visible_off)
        .op("home_btn_select", &T::home_btn_select)
        .op("reload_btn_select", &T::reload_btn_select)
        .op("back_btn_select", &T::back_btn_select)
        .op("load_next_scene", &T::load_next_scene)
        .op("load_pre_scene", &T::load_pre_scene);
    if (!def.small_walk_prefix.empty())
        b.op("back_small_btn_select", &T::back_small_btn_select)
            .op("load_next_scene_small", &T::load_next_scene_small)
            .op("load_pre_scene_small", &T::load_pre_scene_small);
    if (def.has_ayutha_back)
        b.op("ayutha_back_btn_select", &T::ayutha_back_btn_select);
    if (def.has_uyir_mei_back)
        b.op("uyir_mei_back_btn_select", &T::uyir_mei_back_btn_select);
}

// Registers every controller class except uyir_mei_cmn, which the
// combined-letter browser registers with its page operations.
void register_trace_controllers(component_registry& registry);

}
