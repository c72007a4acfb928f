#include "look/pulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bram::look {

namespace {

// How far the phase runs while slowing: the speed falls evenly from 1 to 0.
constexpr double slowing_run = pulse_clock::slowing_seconds / 2;
constexpr double pi = std::numbers::pi;

// The swell is 0.5 + 0.5 sin(2 pi f t). How far it has travelled, up and down
// added, since the trough before t = 0, in swings (one swing is smallest to largest).
double travelled(double t)
{
    const double turn = 2 * pi * pulse_clock::beats_per_second * std::max(0.0, t) + pi / 2;
    const double swings = std::floor(turn / pi);
    return swings + (1 - std::cos(turn - swings * pi)) / 2;
}

// The phase time at which the swell has travelled `swings`.
double when_travelled(double swings)
{
    const double whole = std::floor(swings);
    const double part = std::acos(std::clamp(1 - 2 * (swings - whole), -1.0, 1.0));
    return (whole * pi + part - pi / 2) / (2 * pi * pulse_clock::beats_per_second);
}

}

double pulse_clock::phase_time(double now) const
{
    const double slowing_from = m_since + awake_seconds;
    // A clock that went back (a new world) counts as awake.
    if (now <= slowing_from || now < m_since)
        return now;
    const double s = now - slowing_from;
    if (s >= slowing_seconds)
        return slowing_from + slowing_run;
    return slowing_from + s - s * s / (2 * slowing_seconds);
}

std::uint64_t pulse_clock::step(double now) const
{
    return static_cast<std::uint64_t>(travelled(phase_time(now)) * steps_per_swing);
}

bool pulse_clock::resting(double now) const
{
    return now >= m_since && now >= m_since + awake_seconds + slowing_seconds;
}

double pulse_clock::until_next_step(double now) const
{
    if (resting(now))
        return -1;
    const double next = when_travelled(static_cast<double>(step(now) + 1) / steps_per_swing);
    const double slowing_from = m_since + awake_seconds;
    if (now < m_since || next <= slowing_from)
        return next - now;
    // The phase reaches `next` while slowing, when s - s^2 / 2D = next - start, or never.
    const double run = next - slowing_from;
    if (run >= slowing_run)
        return m_since + awake_seconds + slowing_seconds - now; // comes to rest first
    const double d = slowing_seconds;
    const double s = d - std::sqrt(d * d - 2 * d * run);
    return slowing_from + s - now;
}

}
