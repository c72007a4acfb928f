// Any bytes as glyph geometry: parsing names what is wrong, sampling never crashes.
#include "tools/content/glyph_geometry.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto file = bram::content::parse_geometry(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& [name, g] : file.glyphs) {
        auto dots = bram::content::sample_dots(g);
        if (static_cast<int>(dots.size()) != g.dot_count())
            __builtin_trap();
    }
    return 0;
}
