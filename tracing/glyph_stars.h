#pragma once
// The stars a glyph has earned, on its own trace screen beside the glyph:
// the count the family menus show (one star, two from 3 completions, three
// from 10), taken when the screen starts and again as a completion is
// written. The entity's sprite shows them; with none earned it is off.
#include "engine/component.h"

namespace bram {

class glyph_stars : public component {
public:
    void start() override;
    void update() override;

    void visit_fields(field_visitor& v) override { v.internal("stars", m_stars); }

private:
    void show(int completions);

    int m_stars = -1;
    int m_completions = -1;
};

class component_registry;
void register_glyph_stars(component_registry& registry);

}
