/*
 * Reaches the world through the owning entity and queues named operations with its scheduler.
 */
#include "engine/component.h"

#include "engine/entity.h"
#include "engine/world.h"

namespace bram {

world& component::w() const { return m_owner->owner_world(); }

void component::invoke(std::string_view operation, double delay_seconds)
{
    w().scheduler().call_later(*this, operation, delay_seconds);
}

}
