#pragma once
// The first component of an engine class on an entity, found by comparing
// types: the engine's built-in components are leaf classes, and the look
// asks for them on every entity every frame, where entity::get's cast costs
// more than the rest of the walk.
#include "engine/entity.h"

#include <typeinfo>

namespace bram::look {

// The first component of type T (a class nothing derives from) on `e`, or null.
template <typename T> const T* component_of(const entity& e)
{
    for (const auto& c : e.components()) {
        const component& held = *c;
        if (typeid(held) == typeid(T))
            return static_cast<const T*>(c.get());
    }
    return nullptr;
}

}
