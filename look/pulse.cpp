#include "look/pulse.h"

#include <cmath>

namespace bram::look {

namespace {

// How far the phase runs while slowing: the speed falls evenly from 1 to 0.
constexpr double slowing_run = pulse_clock::slowing_seconds / 2;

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
    return static_cast<std::uint64_t>(phase_time(now) * redraws_per_second);
}

bool pulse_clock::resting(double now) const
{
    return now >= m_since && now >= m_since + awake_seconds + slowing_seconds;
}

double pulse_clock::until_next_step(double now) const
{
    if (resting(now))
        return -1;
    const double next = (std::floor(phase_time(now) * redraws_per_second) + 1) / redraws_per_second;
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
