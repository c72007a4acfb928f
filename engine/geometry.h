#pragma once
#include <cstdint>

namespace bram {

struct vec2 {
    float x = 0;
    float y = 0;
};

struct vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

inline bool operator==(const vec3& a, const vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A tint colour of four bytes.
struct rgba {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

inline bool operator==(const rgba& x, const rgba& y)
{
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// A colour with float channels 0..1, as line renderers take it.
struct colorf {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

}
