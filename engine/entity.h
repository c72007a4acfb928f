#pragma once
// An entity: name, optional tag, own active flag, parent and ordered
// children, a position and components. The world owns every entity; the
// logic holds entity_handles or references for the length of a handler.
#include "engine/component.h"
#include "engine/fields.h"
#include "engine/geometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bram {

class world;

class entity {
public:
    entity(world& w, entity_id id, std::string name);
    entity(const entity&) = delete;
    entity& operator=(const entity&) = delete;

    entity_id id() const { return m_id; }
    entity_handle handle() const { return {m_id}; }
    const std::string& name() const { return m_name; }
    const std::string& tag() const { return m_tag; }
    void set_tag(std::string tag) { m_tag = std::move(tag); }
    world& owner_world() const { return m_world; }

    bool active_self() const { return m_active; }
    // Active and every parent active: drawn, touchable, updated.
    bool active_in_hierarchy() const;
    void set_active(bool active);

    entity* parent() const { return m_parent; }
    const std::vector<entity*>& children() const { return m_children; }
    // The k-th child; ends the running handler when there is none.
    entity& child(std::size_t k) const;

    // Position relative to the parent, in world units.
    vec3 local_position;
    vec3 world_position() const;

    // Lookups through a non-const entity hand out components to change: on
    // an entity with a line they note it as reached, which is how the look
    // learns which of a board's many lines to look at again (entity_store::
    // lines_reached_since). Through a const entity they only read. So a
    // line's component is looked up again in the frame that changes it, not
    // kept from an earlier frame and changed through that pointer.
    const std::vector<std::unique_ptr<component>>& components()
    {
        note_reach();
        return m_components;
    }
    // The components, to read (what they point to is changed only through the other lookups).
    const std::vector<std::unique_ptr<component>>& components() const { return m_components; }
    // The first component of the class with that name, or null.
    component* find_component(std::string_view class_name);
    const component* find_component(std::string_view class_name) const;
    // The same, ending the running handler when there is none.
    component& require_component(std::string_view class_name);
    const component& require_component(std::string_view class_name) const;
    // The first component of C++ type T, or null. For a type of a listed
    // component_kind, an entity without that kind answers at once.
    template <typename T> T* get()
    {
        note_reach();
        return find<T>();
    }
    template <typename T> const T* get() const { return find<T>(); }
    // Whether a component of that kind is on the entity.
    bool has(component_kind k) const { return (m_kinds & kind_bit(k)) != 0; }
    // The kinds of its components joined (kind_bit values).
    std::uint32_t kinds() const { return m_kinds; }
    // The first component of type T, ending the running handler when there
    // is none; the message names T by its class name, T::type_name.
    template <typename T> T& require()
    {
        if (auto* t = get<T>())
            return *t;
        throw_missing(T::type_name);
    }
    template <typename T> const T& require() const
    {
        if (auto* t = get<T>())
            return *t;
        throw_missing(T::type_name);
    }

    bool kept_alive() const { return m_keep_alive; }
    bool destroy_requested() const { return m_destroy_requested; }

private:
    friend class world;
    friend class entity_store;
    [[noreturn]] void throw_missing(std::string_view what) const;
    template <typename T> T* find() const
    {
        constexpr std::uint32_t bit = kind_bits_of<T>();
        if (bit && !(m_kinds & bit))
            return nullptr;
        for (const auto& c : m_components)
            if (!bit || (c->kinds() & bit))
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    component* find_named(std::string_view class_name) const;
    void note_reach()
    {
        if (m_kinds & kind_bit(component_kind::line))
            note_line_reached();
    }
    void note_line_reached();

    world& m_world;
    entity_id m_id;
    std::string m_name;
    std::string m_tag;
    bool m_active = true;
    bool m_keep_alive = false;
    bool m_destroy_requested = false;
    entity* m_parent = nullptr;
    std::vector<entity*> m_children;
    std::vector<std::unique_ptr<component>> m_components;
    std::uint32_t m_kinds = 0;     // the union of the components' kinds
    std::size_t m_order_index = 0; // the place in the store's draw order, as last built
    std::uint64_t m_reached_epoch = 0; // when the store last noted it reached
};

}
