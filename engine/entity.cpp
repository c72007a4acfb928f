/*
 * Answers what depends on an entity's place in the tree by walking its parent links, and looks up
 * its components by class name. Changes of the active flag are reported to the world's entity
 * store and call record, and a missing child or component throws handler_stop with the entity's
 * path in the message.
 */
#include "engine/entity.h"

#include "engine/handler_stop.h"
#include "engine/world.h"

namespace bram {

entity::entity(world& w, entity_id id, std::string name) : m_world(w), m_id(id), m_name(std::move(name)) {}

bool entity::active_in_hierarchy() const
{
    for (const entity* e = this; e; e = e->m_parent)
        if (!e->m_active)
            return false;
    return true;
}

void entity::set_active(bool active)
{
    if (m_active == active)
        return;
    // Taken before the flag changes, so that an activation is noted only when the entity really
    // becomes active: switching it on under an inactive parent notes nothing.
    bool was = active_in_hierarchy();
    m_active = active;
    m_world.entities().note_layout_change();
    if (!was && active_in_hierarchy())
        m_world.calls().note_activated(m_id);
}

entity& entity::child(std::size_t k) const
{
    if (k >= m_children.size())
        throw handler_stop("entity '" + m_world.entities().path_of(*this) + "' has no child " + std::to_string(k));
    return *m_children[k];
}

vec3 entity::world_position() const
{
    // Offsets are simply added up: (1, 0, 0) under a parent at (2, 3, 0) gives (3, 3, 0).
    vec3 p = local_position;
    for (const entity* e = m_parent; e; e = e->m_parent) {
        p.x += e->local_position.x;
        p.y += e->local_position.y;
        p.z += e->local_position.z;
    }
    return p;
}

component* entity::find_named(std::string_view class_name) const
{
    for (const auto& c : m_components)
        if (c->class_name() == class_name)
            return c.get();
    return nullptr;
}

component* entity::find_component(std::string_view class_name)
{
    // Noted before the search, so on an entity with a line even a name that is not found counts as
    // a reach.
    note_reach();
    return find_named(class_name);
}

const component* entity::find_component(std::string_view class_name) const { return find_named(class_name); }

component& entity::require_component(std::string_view class_name)
{
    if (auto* c = find_component(class_name))
        return *c;
    throw_missing(class_name);
}

const component& entity::require_component(std::string_view class_name) const
{
    if (auto* c = find_component(class_name))
        return *c;
    throw_missing(class_name);
}

void entity::note_line_reached() { m_world.entities().note_line_reached(*this); }

void entity::throw_missing(std::string_view what) const
{
    throw handler_stop("entity '" + m_world.entities().path_of(*this) + "' has no " + std::string(what));
}

}
