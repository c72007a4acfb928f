#pragma once
// Field reflection: every component lists its fields through a visitor, so
// screen files can bind them by name, dumps can print them and copies can
// carry them over, all from one list per class.
#include "engine/geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bram {

using entity_id = std::uint32_t;

// A non-owning handle to an entity; it resolves to nothing once the entity
// is destroyed. Id 0 is "none".
struct entity_handle {
    entity_id id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const entity_handle&) const = default;
};

// Bound fields are set by screen files; internal ones are private state that
// only dumps and copies see.
enum class field_access { bound, internal };

using field_ref = std::variant<bool*, int*, float*, std::string*, entity_handle*, std::vector<entity_handle>*,
    std::vector<std::string>*, rgba*, colorf*, vec2*, std::vector<vec3>*, std::vector<int>*, std::vector<float>*>;

class field_visitor {
public:
    virtual ~field_visitor() = default;
    virtual void visit(std::string_view name, field_ref ref, field_access access) = 0;

    template <typename T> void operator()(std::string_view name, T& value) { visit(name, field_ref(&value), field_access::bound); }
    template <typename T> void internal(std::string_view name, T& value)
    {
        visit(name, field_ref(&value), field_access::internal);
    }
};

}
