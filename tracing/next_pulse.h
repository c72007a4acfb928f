#pragma once
// Onward after a completion, on the Next button: from the moment the
// completion effect starts, the button's pulse is on until it is pressed.
// Tracing the glyph again makes the screen anew (reload), and the pulse
// ends with it.
#include "engine/component.h"

namespace bram {

class next_pulse : public component {
public:
    entity_handle effects; // the completion effect: the pulse starts when it shows

    void update() override;

    void visit_fields(field_visitor& v) override
    {
        v("effects", effects);
        v.internal("pressed", m_pressed);
    }

private:
    bool m_pressed = false;
};

class component_registry;
void register_next_pulse(component_registry& registry);

}
