#include "look/limiter.h"

#include <algorithm>
#include <cmath>

namespace bram::look {

peak_limiter::peak_limiter(const limiter_def& def) : m_def(def)
{
    m_def.channels = std::max(1, m_def.channels);
    const float frames = std::max(1.f, m_def.release_seconds * static_cast<float>(std::max(1, m_def.rate)));
    m_release_step = 1 - std::exp(-1.f / frames);
}

void peak_limiter::process(std::int16_t* samples, std::size_t count)
{
    const std::size_t channels = static_cast<std::size_t>(m_def.channels);
    const float ceiling = m_def.ceiling * 32767.f;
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
