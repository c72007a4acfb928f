#pragma once
// The background every screen is drawn on: a soft sky at the top of the
// view fading to warm paper at the bottom, one colour a row. The layout
// check reads it to tell what stands out against it.
#include <array>
#include <cmath>

namespace bram::look {

inline constexpr std::array<int, 3> sky_top{226, 240, 252};
inline constexpr std::array<int, 3> paper_bottom{255, 247, 232};

// The background's colour `t` of the way down the view (0 at the top, 1 at the bottom).
inline std::array<int, 3> background_at(float t)
{
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    std::array<int, 3> c{};
    for (std::size_t k = 0; k < 3; ++k)
        c[k] = static_cast<int>(std::lround(static_cast<float>(sky_top[k]) + static_cast<float>(paper_bottom[k] - sky_top[k]) * t));
    return c;
}

}
