/*
 * Pixels become a PNG held entirely in memory. encode_png checks the sizes, filters the rows into
 * one buffer, has zlib_stream pack that buffer, then appends the signature and three chunks to the
 * output. A chunk gets its length and checksum from put32 and crc32_of. An empty vector is the
 * failure signal, passed on from zlib_stream to the caller.
 */
#include "system/png/png_encode.h"

#include <array>
#include <cstring>
#include <string_view>

#if defined(BRAM_HAVE_ZLIB)
#include <zlib.h>
#endif

namespace bram {

namespace {

// Entry n is what the CRC register becomes after byte n is shifted out low bit first, so crc32_of
// can take a whole byte per lookup.
std::array<std::uint32_t, 256> crc_table()
{
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

std::uint32_t crc32_of(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0)
{
    static const std::array<std::uint32_t, 256> table = crc_table();
    // Inverting on entry and again on exit lets an earlier result be passed as crc to continue it,
    // as the two inversions cancel.
    crc ^= 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i)
        crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::uint8_t* data, std::size_t n)
{
    put32(out, static_cast<std::uint32_t>(n));
    // The checksum covers the type and the data but not the length, so its start is taken after
    // the length is written.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + n);
    put32(out, crc32_of(out.data() + start, out.size() - start));
}

// A zlib stream of the bytes: compressed by zlib where it is linked, else in stored blocks.
std::vector<std::uint8_t> zlib_stream(const std::vector<std::uint8_t>& raw)
{
#if defined(BRAM_HAVE_ZLIB)
    // compressBound gives the worst case, so the buffer cannot be too small. size goes in as the
    // capacity and comes back as the length used.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
#else
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    // A stored block holds at most 65535 bytes: 70000 bytes become a block of 65535 with flag 0
    // and a last one of 4465 with flag 1. Testing at the end gives empty input its final block
    // too.
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        out.push_back(at + n == raw.size() ? 1 : 0);
        // The length goes low byte first, then its complement: 4465 is 0x1171, written 71 11 8E
        // EE.
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes ends the stream, high byte first. For the bytes 1, 2 a
    // ends at 4 and b at 6, giving 0x00060004.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
#endif
}

}

std::vector<std::uint8_t> encode_png(std::span<const std::uint8_t> rgba, int width, int height, int stride)
{
    // The last row needs only its pixels, not a full stride: width 2, height 3 and stride 12 need
    // 12 * 2 + 8 = 32 bytes.
    if (width <= 0 || height <= 0 || stride < width * 4 ||
        rgba.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1) + static_cast<std::size_t>(width) * 4)
        return {};
    // Each row filtered by the pixel to its left ("Sub"), which suits flat colours and soft edges.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
        std::uint8_t* out = raw.data() + static_cast<std::size_t>(y) * (row + 1);
        // Filter type 1 is Sub. The first pixel has no left neighbour and is copied; later
        // differences wrap modulo 256, so 10 after 250 is stored as 16.
        out[0] = 1;
        std::memcpy(out + 1, in, 4);
        for (std::size_t i = 4; i < row; ++i)
            out[1 + i] = static_cast<std::uint8_t>(in[i] - in[i - 4]);
    }
    const std::vector<std::uint8_t> data = zlib_stream(raw);
    if (data.empty())
        return {};
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace
    chunk(png, "IHDR", header.data(), header.size());
    chunk(png, "IDAT", data.data(), data.size());
    chunk(png, "IEND", nullptr, 0);
    return png;
}

}
