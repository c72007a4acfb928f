#pragma once
// Pictures as PNG bytes: 8-bit RGBA, straight alpha, rows from the top.
#include <cstdint>
#include <span>
#include <vector>

namespace bram {

// Encodes `width` x `height` pixels of RGBA bytes, `stride` bytes from one
// row to the next. Empty when the size is zero or larger than the pixels given.
std::vector<std::uint8_t> encode_png(std::span<const std::uint8_t> rgba, int width, int height, int stride);

}
