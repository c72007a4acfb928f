/*
 * Reaches the world through the owning entity, so the owner must already be set.
 */
#include "platform/engine/component.h"

#include "platform/engine/entity.h"
#include "platform/engine/world.h"

namespace bram {

world& component::w() const { return m_owner->owner_world(); }

void component::invoke(std::string_view operation, double delay_seconds) { w().invoke(*this, operation, delay_seconds); }

}
