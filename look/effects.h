#pragma once
// The particle effects the desktop draws: "sparkle", a small burst around a
// lit dot for about 0.6 s, "celebration", confetti over the screen for
// about 2 s, and "neat", a ring of stars round the glyph for about 1.5 s
// after a neat trace. Positions are in world units. Plain C++: no SDL here.
#include "look/canvas.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace bram::look {

enum class particle_shape { star, confetti };

struct particle {
    particle_shape shape = particle_shape::star;
    point position;
    point velocity;
    float age = 0;
    float life = 1;
    float size = 0.1f; // world units
    float angle = 0;   // radians
    float spin = 0;    // radians a second
    float drag = 0;    // velocity lost a second, as a fraction
    float gravity = 0; // world units a second squared, downwards
    paint colour;
    std::uint32_t emitter = 0; // the entity that set it off; 0 for none
    // 0..1: how much of the particle shows now.
    float fade() const;
};

class particle_system {
public:
    // Starts the named effect at the point, its particles marked as the
    // emitter's; false for an unknown effect.
    bool spawn(std::string_view effect, point at, std::uint32_t seed, std::uint32_t emitter = 0);
    void advance(float dt);
    bool alive() const { return !m_particles.empty(); }
    const std::vector<particle>& particles() const { return m_particles; }
    void clear() { m_particles.clear(); }

private:
    bool spawn_effect(std::string_view effect, point at, std::uint32_t seed);
    std::vector<particle> m_particles;
};

}
