/*
 * Finds a registered class, runs its factory and stamps the registered name on the result.
 */
#include "engine/component_registry.h"

namespace bram {

std::unique_ptr<component> component_registry::create(std::string_view name) const
{
    const auto* c = find(name);
    if (!c)
        return nullptr;
    auto made = c->make();
    made->m_class_name = c->name;
    return made;
}

}
