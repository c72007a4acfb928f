/*
 * Gives checked access to the trail: an index out of range and a handle that resolves to nothing
 * both throw handler_stop instead of returning.
 */
#include "tracing/letters_all.h"

#include "engine/world.h"

namespace bram {

entity& letters_all::entry(int k) const
{
    if (k < 0 || static_cast<std::size_t>(k) >= all.size())
        throw handler_stop("trail entry " + std::to_string(k) + " does not exist (the trail holds " +
            std::to_string(all.size()) + ")");
    entity* e = w().entities().resolve(all[static_cast<std::size_t>(k)]);
    if (!e)
        throw handler_stop("trail entry " + std::to_string(k) + " names no entity");
    return *e;
}

}
