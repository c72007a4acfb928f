#pragma once
// The kinds of component that the engine and the look ask for by type every
// frame, one bit each. Every component carries the bits of its class; an
// entity keeps the union of its components' bits, so asking an entity for a
// kind it lacks costs one test, and the entity store lists the entities of
// each kind in draw order, so a frame visits those and not every entity.
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace bram {

class component;

enum class component_kind : std::uint8_t {
    sprite,    // sprite_renderer
    mesh,      // mesh_renderer
    line,      // line_renderer
    particles, // particle_effect
    cue,       // move_cue
    cue_mark,  // cue_mark
    pulse,     // pulse
    collider,  // touch_collider
    button,    // button
    camera,    // camera
    steps,     // a class with a per-frame step of its own (it overrides update)
    count
};

constexpr std::uint32_t kind_bit(component_kind k) { return 1u << static_cast<unsigned>(k); }

// The bit of T's kind, named by `static constexpr component_kind kind` in T
// or a base of it; 0 for a class of no listed kind.
template <typename T> constexpr std::uint32_t kind_bits_of()
{
    if constexpr (requires { { T::kind } -> std::convertible_to<component_kind>; })
        return kind_bit(T::kind);
    else
        return 0;
}

// Whether T (or a base of it below component) overrides update: then &T::update
// is a pointer to a member of that class and not of component.
template <typename T> constexpr bool steps_of()
{
    return !std::is_same_v<decltype(&T::update), void (component::*)()>;
}

}
