#pragma once
// Runs a registered operation of a component found by class name, as a
// direct call would: the component is not started first.
#include "platform/engine/world.h"

#include <string>
#include <string_view>

namespace bram {

inline void run_operation(world& w, component& c, std::string_view name)
{
    const auto* cls = w.registry().find(c.class_name());
    const auto* op = cls ? cls->find_operation(name) : nullptr;
    if (!op)
        throw handler_stop("'" + c.class_name() + "' has no operation '" + std::string(name) + "'");
    op->run(c, 0);
}

}
