#pragma once
// The tints that tell a trace screen's dots apart. The tracer lights a dot
// at full alpha and previews the next three dots at these fading alphas;
// the desktop's cues look for the first of them to find the next move.
#include <cstdint>

namespace bram {

constexpr std::uint8_t dot_preview_alphas[3] = {100, 70, 50};

}
