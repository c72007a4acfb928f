#pragma once
// The parents' panel over the main menu, opened through the parental gate:
// a row for each family with every glyph in a cell coloured by how often it
// was finished (a shape shown as its picture) and the neatness of the
// family's traces; a tap on a row shows that family large, and "Back" the
// rows again. Its parts are entities laid out in world units for the part
// of the world the screen shows, again whenever the screen changes size. A
// button resets the record, and a card says so while the preferences are
// kept in memory only.
#include "engine/component.h"
#include "engine/fields.h"
#include "navigation/panel_layout.h"

#include <vector>

namespace bram {

// A glyph text at most ten ems wide: wider would leave no room for a row.
inline constexpr field_range glyph_width_range{0, 10};

class parents_panel : public component {
public:
    entity_handle panel; // shown while the panel is open, when it takes every touch
    entity_handle sheet; // a sprite_renderer sized to the view, under the panel's parts; optional
    entity_handle back;  // the button back from one family to the rows; optional
    entity_handle reset; // the reset button, whose label the panel sets; optional
    // Shown on opening while progress is not being saved; optional.
    entity_handle not_saved;
    entity_handle not_saved_headline; // a mesh_renderer that gets the card's text
    entity_handle not_saved_reason;   // a mesh_renderer that gets the store's reason
    // Each family's widest glyph text, its ink in ems, as the content's generator
    // measured it with the fonts; the cells are made wide enough for it.
    std::vector<float> glyph_widths;

    // While open, the panel holds the touches again once the gate, asked for a reset, lets go.
    void open_panel();
    void close_panel();
    // Forgets every completion (the stars go with them) and shows the emptied rows.
    void reset_record();
    // Shows family k (1 to the number of families) large, or the rows again.
    void show_family(int k);
    void show_rows();

    void update() override;

    void visit_fields(field_visitor& v) override
    {
        v("panel", panel);
        v("sheet", sheet);
        v("back", back);
        v("reset", reset);
        v("not_saved", not_saved);
        v("not_saved_headline", not_saved_headline);
        v("not_saved_reason", not_saved_reason);
        v("glyph_widths", glyph_widths, glyph_width_range);
        v.internal("family_shown", m_family);
    }

private:
    // The parts of one row, or of the large view; a cell's mark is its text or shape.
    struct cells_parts {
        entity_handle group, title, neatness;
        std::vector<entity_handle> cells, marks, counts;
    };
    void build();
    // The buttons' labels in the interface's language, which they are then shown in.
    void show_button_labels();
    // The rows (0) or family k large, with the record's marks.
    void show(int family);
    void show_marks();
    void lay_out();
    void show_saving_state();
    panel_rect visible() const;
    family_size size_of(std::size_t family) const;

    bool m_built = false;
    int m_family = 0; // the family shown large, 0 for the rows
    panel_rect m_laid_out_for;
    std::string m_language; // the language its texts were last shown in
    entity_handle m_title, m_rows_group, m_legend;
    std::vector<cells_parts> m_rows;
    cells_parts m_large;
    std::vector<entity_handle> m_swatches, m_swatch_words;
};

class component_registry;
void register_parents_panel(component_registry& registry);

}
