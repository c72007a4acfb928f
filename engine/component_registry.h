#pragma once
// The component registry: every component class by its name, with a factory
// and its operations, so screen files, buttons and delayed calls can name
// them.
#include "engine/component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bram {

struct operation {
    bool takes_int = false;
    std::function<void(component&, int)> run;
};

struct component_class {
    std::string name;
    std::function<std::unique_ptr<component>()> make;
    std::map<std::string, operation, std::less<>> operations;

    const operation* find_operation(std::string_view op) const
    {
        auto it = operations.find(op);
        return it == operations.end() ? nullptr : &it->second;
    }
};

// Fluent helper to register the operations of one C++ type T.
template <typename T> class class_builder {
public:
    explicit class_builder(component_class& c) : m_class(c) {}
    class_builder& op(std::string name, void (T::*fn)())
    {
        m_class.operations[std::move(name)] = {false, [fn](component& c, int) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    class_builder& op(std::string name, void (T::*fn)(int))
    {
        m_class.operations[std::move(name)] = {true, [fn](component& c, int v) { (static_cast<T&>(c).*fn)(v); }};
        return *this;
    }
    // An operation that needs more than a member pointer.
    class_builder& op(std::string name, std::function<void(T&)> fn)
    {
        m_class.operations[std::move(name)] = {false, [fn](component& c, int) { fn(static_cast<T&>(c)); }};
        return *this;
    }
    class_builder& op_int(std::string name, std::function<void(T&, int)> fn)
    {
        m_class.operations[std::move(name)] = {true, [fn](component& c, int v) { fn(static_cast<T&>(c), v); }};
        return *this;
    }

private:
    component_class& m_class;
};

class component_registry {
public:
    // Registers a class made by the factory; a second registration of the
    // same name replaces the first.
    template <typename T> class_builder<T> add(std::string name, std::function<std::unique_ptr<T>()> make)
    {
        auto& c = m_classes[name];
        c.name = name;
        constexpr std::uint32_t kinds = kind_bits_of<T>() | (steps_of<T>() ? kind_bit(component_kind::steps) : 0);
        c.make = [make] {
            std::unique_ptr<component> made(make());
            if (made)
                made->m_kinds = kinds;
            return made;
        };
        return class_builder<T>(c);
    }
    template <typename T> class_builder<T> add(std::string name)
    {
        return add<T>(std::move(name), [] { return std::make_unique<T>(); });
    }
    // Registers T under its own class name, T::type_name.
    template <typename T> class_builder<T> add() { return add<T>(std::string(T::type_name)); }

    const component_class* find(std::string_view name) const
    {
        auto it = m_classes.find(name);
        return it == m_classes.end() ? nullptr : &it->second;
    }
    // A new component of the named class, or null for an unknown class.
    std::unique_ptr<component> create(std::string_view name) const;
    const std::map<std::string, component_class, std::less<>>& classes() const { return m_classes; }

private:
    std::map<std::string, component_class, std::less<>> m_classes;
};

}
