/*
 * Walks text one UTF-8 sequence at a time, copying well-formed printable ones unchanged and
 * writing the others as escapes, byte by byte. sequence_length judges each position and gives the
 * step to the next; where it finds nothing valid, printable escapes a single byte and tries again
 * at the following one, so one bad byte does not swallow good text after it.
 */
#include "engine/text_safety.h"

#include <cstdio>

namespace bram {

namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF are not well formed).
std::size_t sequence_length(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    if (b < 0x80)
        return 1;
    std::size_t n = 0;
    // Bounds for the second byte, narrowed for four lead bytes. E0 80 80 is overlong and fails
    // because 80 is below A0; ED A0 80 is a surrogate and fails because A0 is above 9F.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        // Stray continuation bytes, C0 and C1 (which could only begin overlong forms) and F5 and
        // up end here.
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; this must come before the reads of the
    // bytes that follow.
    if (i + n > text.size())
        return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return n;
}

}

std::string printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = sequence_length(text, i);
        // C1 controls (U+0080..U+009F) steer terminals as ESC does.
        const bool control = b < 0x20 || b == 0x7F || (n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (n == 0 || control) {
            // A two-byte control is escaped whole: U+009B becomes \xc2\x9b.
            const std::size_t bad = n == 0 ? 1 : n;
            for (std::size_t k = 0; k < bad; ++k) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[i + k]));
                out += hex;
            }
            i += bad;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}
