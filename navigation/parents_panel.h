#pragma once
// The parents' panel over the main menu, opened through the parental gate:
// the picture of progress ("progress:N", painted by the backend from the
// record of finished glyphs) with a button that resets the record, and a
// card saying so while the preferences are kept in memory only.
#include "engine/component.h"

namespace bram {

class parents_panel : public component {
public:
    entity_handle panel;   // shown while the panel is open, when it takes every touch
    entity_handle picture; // a sprite_renderer whose picture becomes "progress:N"
    // Shown on opening while progress is not being saved; optional.
    entity_handle not_saved;
    entity_handle not_saved_reason; // a mesh_renderer that gets the store's reason

    // While open, the panel holds the touches again once the gate, asked for a reset, lets go.
    void open_panel();
    void close_panel();
    // Forgets every completion (the stars go with them) and shows the empty picture.
    void reset_record();

    void visit_fields(field_visitor& v) override
    {
        v("panel", panel);
        v("picture", picture);
        v("not_saved", not_saved);
        v("not_saved_reason", not_saved_reason);
    }

private:
    void show_picture();
    void show_saving_state();
    int m_shown = 0; // changes the picture's name whenever the record may have changed
};

class component_registry;
void register_parents_panel(component_registry& registry);

}
