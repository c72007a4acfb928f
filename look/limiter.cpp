#include "look/limiter.h"

#include <algorithm>
#include <cmath>

namespace bram::look {

namespace {

// lrint's rounding (to nearest, ties to even) for |v| < 2^22, without a call
// into the maths library: a float near 1.5 * 2^23 has no fraction left.
float round_to_even(float v)
{
    constexpr float shift = 12582912.f;
    return (v + shift) - shift;
}

}

peak_limiter::peak_limiter(const limiter_def& def) : m_def(def)
{
    m_def.channels = std::max(1, m_def.channels);
    const float frames = std::max(1.f, m_def.release_seconds * static_cast<float>(std::max(1, m_def.rate)));
    m_release_step = 1 - std::exp(-1.f / frames);
}

bool peak_limiter::steady_for(const std::int16_t* samples, std::size_t count) const
{
    // The gain no longer moves: either 1, or so near it that its step back rounds away.
    if (m_gain + (1 - m_gain) * m_release_step != m_gain)
        return false;
    int loudest = 0;
    for (std::size_t i = 0; i < count; ++i)
        loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    // The per-frame test in the same order of rounding: no frame can pass the ceiling.
    return std::fabs(static_cast<float>(loudest) * m_def.makeup) * m_gain <= m_def.ceiling * 32767.f;
}

void peak_limiter::process(std::int16_t* samples, std::size_t count)
{
    const std::size_t channels = static_cast<std::size_t>(m_def.channels);
    const float ceiling = m_def.ceiling * 32767.f;
    const std::size_t whole = count - count % channels;
    if (steady_for(samples, whole)) {
        // Nothing to hold down and nothing to recover: every frame is scaled
        // alike, as the loop below would scale it.
        const float scale = m_def.makeup * m_gain;
        for (std::size_t i = 0; i < whole; ++i)
            samples[i] = static_cast<std::int16_t>(round_to_even(std::clamp(static_cast<float>(samples[i]) * scale, -ceiling, ceiling)));
        return;
    }
    for (std::size_t i = 0; i + channels <= count; i += channels) {
        float peak = 0;
        for (std::size_t c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(static_cast<float>(samples[i + c]) * m_def.makeup));
        m_gain += (1 - m_gain) * m_release_step;
        if (peak * m_gain > ceiling)
            m_gain = ceiling / peak;
        // Rounded by the processor's own instruction: this runs for every sample the device plays.
        const float scale = m_def.makeup * m_gain;
        for (std::size_t c = 0; c < channels; ++c) {
            float v = static_cast<float>(samples[i + c]) * scale;
            samples[i + c] = static_cast<std::int16_t>(std::lrint(std::clamp(v, -ceiling, ceiling)));
        }
    }
}

bool start_spacing::admit(const std::string& clip, double now)
{
    auto [it, first] = m_last.try_emplace(clip, now);
    if (first)
        return true;
    // A clock that went back (a new world) starts afresh.
    if (now >= it->second && now - it->second < m_min)
        return false;
    it->second = now;
    return true;
}

}
