/*
 * Walks the entities in draw order, works out the stars of each combined-letter button from its
 * completion count, and adds the star strips afterwards.
 */
#include "navigation/letter_stars.h"

#include "engine/builtins.h"
#include "engine/world.h"
#include "glyphs/tamil_letters.h"
#include "navigation/menus.h"

namespace bram {

void letter_stars::start()
{
    std::vector<std::pair<entity*, int>> found;
    for (entity* e : w().entities().draw_order()) {
        auto* b = e->get<button>();
        // The range check comes before the argument is used to look up a letter's name.
        if (!b || b->operation != "select_letter" || !b->has_arg || b->arg < 1 || b->arg > combined_letter_count)
            continue;
        const int stars = stars_for_completions(w().prefs().record().completion_count(combined_letter_name(b->arg)));
        if (stars > 0)
            found.emplace_back(e, stars);
    }
    // Made after the walk: a new entity joins the draw order.
    for (auto [e, stars] : found)
        add_star_strip(w(), *e, stars);
}

}
