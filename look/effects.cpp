/*
 * Turns an effect's name into a batch of particles and moves them until they die. A spawn appends
 * to the shared particle list and then marks just the new entries with their emitter, so effects
 * can overlap. Each advance ages and moves the whole list and drops what has outlived its life.
 * How strongly a particle shows is worked out on demand from its age, not stored. The random
 * numbers come from the seed alone, so the same effect, place and seed build the same particles.
 */
#include "look/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bram::look {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A small, seedable generator, so a replayed script shows the same burst.
class random {
public:
    // The added constant keeps seed 0 from giving a zero state, from which the shifts in unit()
    // could never get away.
    explicit random(std::uint32_t seed) : m_state(seed * 2654435761u + 0x9E3779B9u) {}
    float unit()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The low 24 bits fit a float exactly, so the result can be 0 but stays below 1.
        return static_cast<float>(m_state & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    // Takes one draw from the sequence. Adding, removing or reordering calls in an effect changes
    // every later value for the same seed.
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint32_t m_state;
};

}

float particle::fade() const
{
    float left = life - age;
    // Also catches a life of 0 before the division below.
    if (left <= 0)
        return 0;
    // A star fades over the last 60% of its life: with life 0.5 and age 0.35, 0.15 is left of a
    // 0.3 fade, so it shows at 0.5. Confetti fades over its last 0.4 seconds, however long it
    // lives.
    if (shape == particle_shape::star)
        return std::clamp(left / (life * 0.6f), 0.f, 1.f);
    return std::clamp(left / 0.4f, 0.f, 1.f);
}

bool particle_system::spawn(std::string_view effect, point at, std::uint32_t seed, std::uint32_t emitter)
{
    // An index, not an iterator, since push_back may move the particles to new storage.
    const std::size_t first = m_particles.size();
    const bool known = spawn_effect(effect, at, seed);
    // An unknown effect adds nothing, so this loop then touches no particle of an earlier one.
    for (std::size_t k = first; k < m_particles.size(); ++k)
        m_particles[k].emitter = emitter;
    return known;
}

bool particle_system::spawn_effect(std::string_view effect, point at, std::uint32_t seed)
{
    random rnd(seed);
    if (effect == "sparkle") {
        const paint colours[3] = {rgb(255, 214, 64), rgb(255, 250, 220), rgb(255, 170, 40)};
        const int count = 14;
        for (int i = 0; i < count; ++i) {
            particle p;
            p.shape = particle_shape::star;
            // Each star has its own slot of a fourteenth of a turn and strays at most 0.3 of it
            // either way. Neighbours stay at least 0.4 of a slot apart, about 10 degrees, so the
            // burst looks uneven but has no clumps.
            float a = 2 * pi * (static_cast<float>(i) + rnd.range(-0.3f, 0.3f)) / count;
            float speed = rnd.range(1.6f, 3.2f);
            p.position = at;
            p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
            p.life = rnd.range(0.45f, 0.6f);
            p.size = rnd.range(0.14f, 0.24f);
            p.angle = rnd.range(0, pi);
            p.spin = rnd.range(-6, 6);
            p.drag = 3.5f;
            p.colour = colours[i % 3];
            m_particles.push_back(p);
        }
        return true;
    }
    if (effect == "neat") {
        // A ring of gold stars round the whole glyph that drift outwards and
        // fade, later and slower than a dot's sparkle, for a trace kept on the stroke.
        const paint colours[2] = {rgb(255, 196, 20), rgb(255, 150, 40)};
        const int count = 36;
        for (int i = 0; i < count; ++i) {
            particle p;
            p.shape = particle_shape::star;
            float a = 2 * pi * (static_cast<float>(i) + rnd.range(-0.25f, 0.25f)) / count;
            float r = rnd.range(3.6f, 4.3f);
            // The same angle sets place and velocity, so each star moves away from the centre. The
            // extra 0.3 on y lifts the ring a little as it widens.
            p.position = {at.x + std::cos(a) * r, at.y + std::sin(a) * r};
            float speed = rnd.range(0.5f, 1.1f);
            p.velocity = {std::cos(a) * speed, std::sin(a) * speed + 0.3f};
            p.life = rnd.range(1.2f, 1.6f);
            p.size = rnd.range(0.22f, 0.34f);
            p.angle = rnd.range(0, pi);
            p.spin = rnd.range(-3, 3);
            p.drag = 0.8f;
            p.colour = colours[i % 2];
            m_particles.push_back(p);
        }
        return true;
    }
    if (effect == "celebration") {
        const paint colours[6] = {rgb(244, 67, 54), rgb(255, 193, 7), rgb(76, 175, 80), rgb(33, 150, 243),
            rgb(156, 39, 176), rgb(255, 112, 67)};
        // A burst from the effect's place...
        const int burst = 150;
        for (int i = 0; i < burst; ++i) {
            particle p;
            p.shape = particle_shape::confetti;
            // About 14 to 166 degrees: the sine stays positive, so each piece starts upwards, and
            // gravity brings it down later.
            float a = rnd.range(0.08f * pi, 0.92f * pi);
            float speed = rnd.range(5.f, 13.f);
            p.position = {at.x + rnd.range(-0.5f, 0.5f), at.y + rnd.range(-0.5f, 0.5f)};
            // The sideways part is stretched to make the fan wider than it is high.
            p.velocity = {std::cos(a) * speed * 1.6f, std::sin(a) * speed};
            p.life = rnd.range(1.8f, 2.2f);
            p.size = rnd.range(0.16f, 0.28f);
            p.angle = rnd.range(0, 2 * pi);
            p.spin = rnd.range(-9, 9);
            p.drag = 1.4f;
            p.gravity = 7.f;
            p.colour = colours[i % 6];
            m_particles.push_back(p);
        }
        // ...and a shower from above across the whole width of a wide screen.
        const int shower = 90;
        for (int i = 0; i < shower; ++i) {
            particle p;
            p.shape = particle_shape::confetti;
            // These start above the effect's place and already move down, with little drag and
            // weak gravity, so they fall more evenly than the burst.
            p.position = {at.x + rnd.range(-9.f, 9.f), at.y + rnd.range(5.2f, 7.5f)};
            p.velocity = {rnd.range(-0.8f, 0.8f), rnd.range(-4.5f, -2.5f)};
            p.life = rnd.range(1.9f, 2.3f);
            p.size = rnd.range(0.16f, 0.28f);
            p.angle = rnd.range(0, 2 * pi);
            p.spin = rnd.range(-9, 9);
            p.drag = 0.3f;
            p.gravity = 1.5f;
            p.colour = colours[(i + 3) % 6];
            m_particles.push_back(p);
        }
        // A few stars among the confetti.
        for (int i = 0; i < 24; ++i) {
            particle p;
            p.shape = particle_shape::star;
            float a = rnd.range(0, 2 * pi);
            float speed = rnd.range(2.f, 6.f);
            p.position = at;
            p.velocity = {std::cos(a) * speed, std::sin(a) * speed};
            p.life = rnd.range(0.8f, 1.4f);
            p.size = rnd.range(0.2f, 0.36f);
            // The angle keeps its default of 0 here, without a draw.
            p.spin = rnd.range(-4, 4);
            p.drag = 2.f;
            p.colour = rgb(255, 236, 130);
            m_particles.push_back(p);
        }
        return true;
    }
    return false;
}

void particle_system::advance(float dt)
{
    for (auto& p : m_particles) {
        p.age += dt;
        // Held at 0 so that a long step stops a particle and doesn't throw it backwards: with drag
        // 3.5, a step of 0.1 keeps 0.65 of the velocity, while a step of 0.5 would give -0.75.
        float keep = std::max(0.f, 1.f - p.drag * dt);
        p.velocity = p.velocity * keep;
        // World y points up, so gravity is subtracted. The velocity is brought up to date before
        // the position uses it.
        p.velocity.y -= p.gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.angle += p.spin * dt;
    }
    // By this age fade() has reached 0, so the removal causes no visible jump.
    std::erase_if(m_particles, [](const particle& p) { return p.age >= p.life; });
}

}
