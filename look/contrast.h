#pragma once
// How far two colours stand apart for the eye: the contrast ratio of their
// relative luminances, 1 (the same) to 21 (black on white), as the web's
// accessibility guidelines measure it.
#include <array>
#include <cmath>

namespace bram::look {

// Of a colour given as 0-255 parts.
inline double relative_luminance(const std::array<int, 3>& c)
{
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}

inline double contrast_ratio(const std::array<int, 3>& a, const std::array<int, 3>& b)
{
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}
