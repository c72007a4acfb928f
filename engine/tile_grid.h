#pragma once
// Lays out a menu's tiles as large as the view allows: the entity's
// children that are buttons (and not anchored to an edge) become a grid of
// square tiles, between two heights and clear of the edge columns, with a
// gap between them; a wider view gets larger tiles. Tiles may come in
// groups (a consonant's twelve forms) that stay together as blocks side by
// side, each with a card behind it. Applied with the edge anchors whenever
// the viewport changes or a screen loads.
#include "engine/component.h"

#include <vector>

namespace bram {

// Heights within a view and a half of the middle; sizes up to a view.
inline constexpr field_range grid_height_range{-15, 15};
inline constexpr field_range grid_extent_range{0, 10};
inline constexpr field_range grid_count_range{0, 1000};

class tile_grid : public component {
public:
    static constexpr std::string_view type_name = "tile_grid";
    float top = 3.5f;      // the area's top and bottom, world units from the view's middle
    float bottom = -4.8f;
    float side_clearance = 1.8f; // kept free at each side of the view, for the edge columns
    float gap = 0.3f;            // between two tiles
    float max_size = 2.4f;       // no tile grows past this
    int group_size = 0;          // tiles to a group; 0: no groups
    int group_columns = 3;       // columns within a group
    std::vector<entity_handle> group_cards; // optional: the card behind each group, sized to it

    // The tiles' side as last laid out.
    float tile_size() const { return m_size; }
    // Lays the tiles out for a view half_width world units wide each side of centre_x.
    void lay_out(float centre_x, float half_width);

    void visit_fields(field_visitor& v) override
    {
        v("top", top, grid_height_range);
        v("bottom", bottom, grid_height_range);
        v("side_clearance", side_clearance, grid_extent_range);
        v("gap", gap, grid_extent_range);
        v("max_size", max_size, grid_extent_range);
        v("group_size", group_size, grid_count_range);
        v("group_columns", group_columns, grid_count_range);
        v("group_cards", group_cards);
        v.internal("tile_size", m_size);
    }

private:
    float m_size = 0;
};

}
