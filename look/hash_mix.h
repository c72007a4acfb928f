#pragma once
// Signatures of what is drawn, hashed a word at a time: they are taken for
// every entity every frame.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace bram::look {

inline std::uint64_t mix_word(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

inline std::uint64_t mix(std::uint64_t h, const void* data, std::size_t n)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        h = mix_word(h, v);
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, p, n);
    return mix_word(h, rest ^ (static_cast<std::uint64_t>(n) << 56));
}

template <typename T> std::uint64_t mix(std::uint64_t h, const T& v) { return mix(h, &v, sizeof v); }
inline std::uint64_t mix(std::uint64_t h, const std::string& s) { return mix_word(h, std::hash<std::string>{}(s)); }

constexpr std::uint64_t mix_start = 1469598103934665603ull;

}
