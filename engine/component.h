#pragma once
// A component: one small behaviour on an entity. The engine calls its hooks;
// operations that buttons and delayed calls name are registered with its
// class in the component registry.
#include "engine/component_kind.h"
#include "engine/fields.h"

#include <string>
#include <string_view>

namespace bram {

class entity;
class world;
class component_registry;

class component {
public:
    virtual ~component() = default;
    component(const component&) = delete;
    component& operator=(const component&) = delete;

    // The class name the system uses ("english_cmn", "letters_All", ...).
    const std::string& class_name() const { return m_class_name; }
    entity& owner() const { return *m_owner; }
    world& w() const;

    // Hooks. awake runs as the screen loads, before any start; start before the
    // first update; update every frame while the entity is active.
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void pointer_down() {}
    virtual void pointer_enter() {}
    virtual void visit_fields(field_visitor&) {}

    // Runs the named operation of this component once, after delay seconds.
    // The call dies with this component's entity.
    void invoke(std::string_view operation, double delay_seconds);

    bool started() const { return m_started; }
    bool awoken() const { return m_awoken; }
    // The bits of component_kind this component's class carries.
    std::uint32_t kinds() const { return m_kinds; }

protected:
    component() = default;

private:
    friend class component_registry;
    friend class world;
    std::string m_class_name;
    entity* m_owner = nullptr;
    // Until the registry says otherwise, a component counts as one that steps.
    std::uint32_t m_kinds = kind_bit(component_kind::steps);
    bool m_awoken = false;
    bool m_started = false;
};

}
