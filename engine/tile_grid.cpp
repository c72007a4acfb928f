/*
 * Sizes and places an entity's button children as a grid of squares inside the area the view
 * leaves free. lay_out gathers the tiles, chooses columns and rows, moves each tile and scales it
 * with everything beneath it, then fits the group cards around their blocks. Positions are worked
 * out in world units and made local by subtracting the parent's world position. Scaling is
 * relative to each tile's present size, so the layout can be repeated for every new viewport.
 */
#include "engine/tile_grid.h"

#include "engine/builtins.h"
#include "engine/entity.h"
#include "engine/world.h"

#include <algorithm>
#include <cmath>

namespace bram {

namespace {

// Scales a tile and everything drawn on it (a picture, the stars strip) by k.
void scale_tree(entity& e, float k, bool root)
{
    // The root's position is set by lay_out and must not be scaled; the offsets of everything
    // below it grow with the tile so that the picture keeps its proportions.
    if (!root) {
        e.local_position.x *= k;
        e.local_position.y *= k;
    }
    if (auto* s = e.get<sprite_renderer>())
        s->size = {s->size.x * k, s->size.y * k};
    if (auto* c = e.get<touch_collider>()) {
        c->size = {c->size.x * k, c->size.y * k};
        c->radius *= k;
    }
    if (auto* m = e.get<mesh_renderer>())
        m->height *= k;
    for (auto* child : e.children())
        scale_tree(*child, k, false);
}

// A candidate layout. Size starts at 0, so the first column count with real room replaces it.
struct arrangement {
    int columns = 1; // tiles across, in all
    int rows = 1;
    float size = 0;
};

}

void tile_grid::lay_out(float centre_x, float half_width)
{
    std::vector<entity*> tiles;
    for (auto* child : owner().children())
        if (child->get<button>() && !child->get<edge_anchor>())
            tiles.push_back(child);
    if (tiles.empty())
        return;
    const int n = static_cast<int>(tiles.size());
    // Both counts must be positive, as both are used as divisors below.
    const bool grouped = group_size > 0 && group_columns > 0;
    // The groups' cards reach this far past their tiles, inside the area.
    const float card_pad = grouped && !group_cards.empty() ? 0.7f * gap : 0;
    const float width = std::max(0.f, 2 * (half_width - side_clearance - card_pad));
    const float height = std::max(0.f, top - bottom - 2 * card_pad);
    const float block_gap = 2 * gap; // between two groups
    // The largest square side that fits, limited by width, height and max_size. Six columns in two
    // blocks with a gap of 0.3 have four inner gaps and one double gap, 1.8 in all; a width of 12
    // then leaves 1.7 a tile. The result can be negative when the gaps alone exceed the room.
    auto fit = [&](int columns, int rows, int blocks) {
        const float across = (width - static_cast<float>(columns - blocks) * gap - static_cast<float>(blocks - 1) * block_gap) /
            static_cast<float>(columns);
        const float down = (height - static_cast<float>(rows - 1) * gap) / static_cast<float>(rows);
        return std::min({across, down, max_size});
    };

    arrangement best;
    int blocks = 1;
    int block_columns = 0;
    if (grouped) {
        // Groups side by side, each a block of group_columns.
        block_columns = std::min(group_columns, group_size);
        // Rounds up, so a part-filled group gets a whole block: 25 tiles in groups of 12 make 3
        // blocks. The row count below rounds up in the same way.
        blocks = (n + group_size - 1) / group_size;
        best.columns = blocks * block_columns;
        best.rows = (group_size + block_columns - 1) / block_columns;
        best.size = fit(best.columns, best.rows, blocks);
    } else {
        // The number of columns that gives the largest tiles.
        for (int columns = 1; columns <= n; ++columns) {
            const int rows = (n + columns - 1) / columns;
            const float size = fit(columns, rows, 1);
            // The small margin makes near ties keep the fewer columns. For 6 tiles in an area 10
            // by 5 with a gap of 0.3 and a max_size of 2.4, 3 columns give 2.35 and 4 give 2.275,
            // so 3 stay.
            if (size > best.size + 1e-4f)
                best = {columns, rows, size};
        }
        block_columns = best.columns;
    }
    // Keeps the side positive when nothing fits. A tile scaled to zero could not be scaled back,
    // since the factor is taken from its current width.
    const float size = std::max(best.size, 0.1f);
    const float pitch = size + gap;
    const float block_width = static_cast<float>(block_columns) * size + static_cast<float>(block_columns - 1) * gap;
    const float total_width = static_cast<float>(blocks) * block_width + static_cast<float>(blocks - 1) * block_gap;
    const float total_height = static_cast<float>(best.rows) * size + static_cast<float>(best.rows - 1) * gap;
    // The centre of the top left tile: half a tile in from the block's edge. World y grows
    // upwards, so later rows subtract from first_y.
    const float first_x = centre_x - total_width / 2 + size / 2;
    const float first_y = (top + bottom) / 2 + total_height / 2 - size / 2;
    const float parent_x = owner().world_position().x;
    const float parent_y = owner().world_position().y;

    for (int i = 0; i < n; ++i) {
        entity& tile = *tiles[static_cast<std::size_t>(i)];
        int block = 0;
        int column = 0;
        int row = 0;
        float row_shift = 0;
        if (grouped) {
            // With groups of 12 in 3 columns, tile 16 falls in block 1 as its number 4, which is
            // column 1, row 1.
            block = i / group_size;
            column = i % group_size % block_columns;
            row = i % group_size / block_columns;
        } else {
            column = i % best.columns;
            row = i / best.columns;
            // A last row that is not full is centred under the others.
            const int in_row = std::min(best.columns, n - row * best.columns);
            // With 7 tiles in 3 columns the last row holds one; it shifts by (3 - 1) / 2 = 1
            // pitch, into the middle.
            row_shift = static_cast<float>(best.columns - in_row) * pitch / 2;
        }
        const float x = first_x + static_cast<float>(block) * (block_width + block_gap) + static_cast<float>(column) * pitch + row_shift;
        const float y = first_y - static_cast<float>(row) * pitch;
        tile.local_position.x = x - parent_x;
        tile.local_position.y = y - parent_y;
        // The factor comes from the sprite's current width, so a repeated layout at the same size
        // scales by 1. A tile without a sprite is moved but keeps its size.
        if (auto* s = tile.get<sprite_renderer>(); s && s->size.x > 0)
            scale_tree(tile, size / s->size.x, true);
    }
    // Each group's card a little larger than its block.
    const float block_height = total_height;
    for (std::size_t b = 0; b < group_cards.size() && grouped; ++b) {
        entity* card = w().entities().resolve(group_cards[b]);
        if (!card)
            continue;
        // first_x is a tile's centre, so half a tile is taken off to reach the block's left edge
        // before going to its middle.
        const float cx = first_x - size / 2 + static_cast<float>(b) * (block_width + block_gap) + block_width / 2;
        const float cy = (top + bottom) / 2;
        const float card_parent_x = card->parent() ? card->parent()->world_position().x : 0;
        const float card_parent_y = card->parent() ? card->parent()->world_position().y : 0;
        card->local_position.x = cx - card_parent_x;
        card->local_position.y = cy - card_parent_y;
        if (auto* s = card->get<sprite_renderer>())
            s->size = {block_width + 2 * card_pad, block_height + 2 * card_pad};
    }
    m_size = size;
}

}
