#pragma once
// The dot-trail tracer that every glyph class is: one component type, made
// once per glyph row under that row's class name. Touching the dots in
// order lights them, previews the next three, runs the row's stroke script
// and, on the final dot, plays the completion effect half a second later.
#include "engine/component.h"
#include "glyphs/stroke_script.h"

#include <optional>
#include <string_view>

namespace bram {

class component_registry;
class trace_controller;
class letters_all;

class glyph_tracer : public component {
public:
    explicit glyph_tracer(const glyph_row& row) : m_row(row) {}

    // The dot's done flag; the gate of the next dot reads it. Dot 1 is authored done.
    bool enabled = false;

    void start() override;
    void pointer_down() override;
    void pointer_enter() override;

    // Accepts or refuses the touch and, when accepted, lights the dot.
    void down_fun();
    // The completion effect, run by the delayed call of the final dot.
    void complete_anim();

    const glyph_row& row() const { return m_row; }

    void visit_fields(field_visitor& v) override
    {
        v.internal("gameManager", m_game_manager);
        v("enabled", enabled);
        v.internal("count", m_count);
    }

private:
    trace_controller& controller() const;
    letters_all& trail() const;
    void run_groups(script_phase phase, int n, letters_all& trail);

    const glyph_row& m_row;
    entity_handle m_game_manager;
    int m_count = 0;
};

// Registers one glyph class (the row's class name) with its operations.
void register_glyph_class(component_registry& registry, const glyph_row& row);

// The dot number of a dot entity's name: the piece after the first "_", up
// to the next one. Nothing when there is no such piece or it is no number.
std::optional<int> dot_number(std::string_view entity_name);

}
