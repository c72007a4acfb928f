#pragma once
// The entity store: owns every entity of a world, its roots and their draw
// order, finds entities by handle, name, tag or path, and holds the queue of
// entities marked for destruction until the world takes them at the end of
// the frame.
#include "engine/entity.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bram {

class world;

class entity_store {
public:
    // Entities made here belong to the given world.
    explicit entity_store(world& owner) : m_world(owner) {}
    entity_store(const entity_store&) = delete;
    entity_store& operator=(const entity_store&) = delete;

    // Moves an entity under a new parent (or to the roots), at the end.
    void set_parent(entity& e, entity* parent);

    // The entity the handle names, active or not; null once it is destroyed.
    entity* resolve(entity_handle h) const;
    // True while an entity with that id exists, even one marked for destruction.
    bool contains(entity_id id) const { return m_entities.count(id) != 0; }
    // Resolves the handle, ending the running handler when it names nothing.
    entity& require(entity_handle h, std::string_view field_name) const;
    // Lookups see active entities not marked for destruction, oldest first.
    entity* find_by_name(std::string_view name) const;
    // As find_by_name, ending the running handler when there is none.
    entity& require_by_name(std::string_view name) const;
    entity* first_with_tag(std::string_view tag) const;
    // As first_with_tag, ending the running handler when there is none.
    entity& require_first_with_tag(std::string_view tag) const;
    std::vector<entity*> all_with_tag(std::string_view tag) const;
    // Any entity by its path ("Glyph/dot_3", "Line[1]"), active or not.
    entity* find_path(std::string_view path) const;
    // Names from the root joined by "/", with "[i]" after a name that repeats among its siblings.
    std::string path_of(const entity& e) const;

    // The entities without a parent, in order.
    const std::vector<entity*>& roots() const { return m_roots; }
    // Roots in order, each followed by its children; rebuilt after a structure change.
    const std::vector<entity*>& draw_order() const;
    // The entities carrying a component of that kind, active or not, in draw order.
    const std::vector<entity*>& with(component_kind k) const;
    // The entity's place in draw_order().
    std::size_t order_index(const entity& e) const
    {
        draw_order();
        return e.m_order_index;
    }
    // Every entity, active or not, marked for destruction or not.
    std::size_t size() const { return m_entities.size(); }

    // Marks the entity and its children as on their way out and queues it;
    // the world destroys it at the end of the frame.
    void mark_for_destroy(entity& e);
    // True while marked entities wait for the end of the frame.
    bool destroys_pending() const { return !m_destroy_queue.empty(); }
    // Keeps the entity's root alive across screen loads.
    void keep_alive(entity& e);

private:
    // Making, deleting and taking the queue are the world's: it makes entities
    // through world::create_entity and forgets what names one before deleting it.
    friend class world;
    // A new active entity at the end of the parent's children (or of the roots).
    entity& create(std::string name, entity* parent);
    // Unlinks an entity with no children left from its parent and deletes it.
    void erase(entity& e);
    // The entities queued since the last take, in the order they were marked.
    std::vector<entity_id> take_destroy_queue();
    // Adds the component's kinds to its entity's.
    void note_component(entity& e, const component& c);

    world& m_world;
    std::map<entity_id, std::unique_ptr<entity>> m_entities; // ids grow, so this is creation order
    std::vector<entity*> m_roots;
    mutable std::vector<entity*> m_order;
    mutable bool m_order_dirty = true;
    mutable std::array<std::vector<entity*>, static_cast<std::size_t>(component_kind::count)> m_by_kind;
    mutable bool m_kinds_dirty = true;
    entity_id m_next_id = 1;
    std::vector<entity_id> m_destroy_queue;
};

}
