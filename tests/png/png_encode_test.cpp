/*
 * Checks the PNG encoder by undoing its work: decode walks the chunks, compares each CRC with
 * zlib's, inflates the image data and reverses the row filter, so that pixels can be compared byte
 * for byte. A second test passes sizes and strides the buffer cannot satisfy and expects an empty
 * result.
 */
#include "system/png/png_encode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

namespace bram {
namespace {

std::uint32_t be32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The pixels back out of a PNG the encoder wrote: its chunks' CRCs checked,
// the IDAT inflated, each row's "Sub" filter undone.
std::vector<std::uint8_t> decode(const std::vector<std::uint8_t>& png, int& width, int& height)
{
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_GE(png.size(), 8u);
    EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);
    std::vector<std::uint8_t> idat;
    std::string types;
    // Length, type and CRC take 4 bytes each, so a chunk is 12 bytes plus its data and the empty
    // IEND still gets through the condition.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = be32(&png[at]);
        const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        types += type + " ";
        // The CRC covers the type and the data but not the length, hence n + 4 bytes from the type
        // on.
        EXPECT_EQ(be32(&png[at + 8 + n]), crc32(0, &png[at + 4], n + 4)) << type;
        if (type == "IHDR") {
            width = static_cast<int>(be32(&png[at + 8]));
            height = static_cast<int>(be32(&png[at + 12]));
            EXPECT_EQ(png[at + 16], 8);
            EXPECT_EQ(png[at + 17], 6);
        }
        if (type == "IDAT")
            idat.insert(idat.end(), &png[at + 8], &png[at + 8 + n]);
        at += 12 + n;
    }
    EXPECT_EQ(types, "IHDR IDAT IEND ");
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw((row + 1) * static_cast<std::size_t>(height));
    uLongf size = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
    EXPECT_EQ(size, raw.size());
    std::vector<std::uint8_t> px;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* r = &raw[static_cast<std::size_t>(y) * (row + 1)];
        EXPECT_EQ(r[0], 1);
        // Each byte was stored as the difference from the byte 4 places, one pixel, to its left; a
        // row's first pixel has no neighbour and adds 0.
        for (std::size_t i = 0; i < row; ++i)
            px.push_back(static_cast<std::uint8_t>(r[1 + i] + (i >= 4 ? px[px.size() - 4] : 0)));
    }
    return px;
}

TEST(png, pixels_come_back_exactly_also_from_rows_with_padding)
{
    // The stride is 160 for 148 bytes of pixels. The 12 spare bytes stay 0xEE, so padding taken
    // for pixels would spoil the comparison.
    const int w = 37, h = 5, stride = w * 4 + 12;
    std::vector<std::uint8_t> in(static_cast<std::size_t>(stride) * h, 0xEE);
    std::vector<std::uint8_t> expected;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) {
            const auto v = static_cast<std::uint8_t>((x * 7 + y * 31) ^ (x >> 3));
            in[static_cast<std::size_t>(y * stride + x)] = v;
            expected.push_back(v);
        }
    int dw = 0, dh = 0;
    EXPECT_EQ(decode(encode_png(in, w, h, stride), dw, dh), expected);
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
}

TEST(png, nothing_is_encoded_from_too_few_pixels_or_no_size)
{
    std::vector<std::uint8_t> px(4 * 4 * 4);
    struct row {
        int w, h, stride;
    };
    // The buffer has 64 bytes: 4x5 and 5x4 need 80 each, and a stride of 12 is shorter than a row
    // of 16.
    for (row r : {row{0, 4, 16}, row{4, 0, 16}, row{4, 4, 12}, row{4, 5, 16}, row{5, 4, 20}}) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h) + " stride " + std::to_string(r.stride));
        EXPECT_TRUE(encode_png(px, r.w, r.h, r.stride).empty());
    }
    EXPECT_FALSE(encode_png(px, 4, 4, 16).empty());
}

}
}
