#pragma once
// The entity store: owns every entity of a world, its roots and their draw
// order, finds entities by handle, name, tag or path, and holds the queue of
// entities marked for destruction until the world takes them at the end of
// the frame.
#include "engine/entity.h"

#include <array>
#include <deque>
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
    // The entities carrying a component of any of those kinds (kind_bit
    // values joined), active or not, in draw order.
    const std::vector<entity*>& with_any(std::uint32_t kinds) const;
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

    // --- what the look looks at again ---
    // Counts the changes of layout: an entity made, destroyed or given
    // another parent, a component added, an active flag switched. While it
    // stays the same, the lines drawn stay where they are in the draw order.
    std::uint64_t layout_changes() const { return m_layout_changes; }
    // Puts into `out` the ids of the entities with a line reached for change
    // (entity::get and the other non-const lookups) since `mark`, a value
    // this call left there before (0 at first), and leaves a new one there.
    // False when that is no longer known: then any line may have changed.
    bool lines_reached_since(std::uint64_t& mark, std::vector<entity_id>& out) const;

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
    friend class entity;
    void note_layout_change() { ++m_layout_changes; }
    void note_line_reached(entity& e);

    world& m_world;
    std::map<entity_id, std::unique_ptr<entity>> m_entities; // ids grow, so this is creation order
    std::vector<entity*> m_roots;
    mutable std::vector<entity*> m_order;
    mutable bool m_order_dirty = true;
    mutable std::array<std::vector<entity*>, static_cast<std::size_t>(component_kind::count)> m_by_kind;
    mutable std::deque<std::pair<std::uint32_t, std::vector<entity*>>> m_by_kinds; // with_any's lists, never moved
    mutable bool m_kinds_dirty = true;
    entity_id m_next_id = 1;
    std::vector<entity_id> m_destroy_queue;
    std::uint64_t m_layout_changes = 0;
    // The line entities reached, each with the epoch it was reached in; a
    // reader's call begins a new epoch. Older entries go when it grows long,
    // and m_reached_floor is then the first epoch still complete.
    std::vector<std::pair<std::uint64_t, entity_id>> m_reached;
    mutable std::uint64_t m_epoch = 1;
    std::uint64_t m_reached_floor = 1;
};

}
