#pragma once
// The text of each po/LANG.po, compiled in by the build (embed_po.cmake).
#include <span>
#include <string_view>

namespace bram::texts {

struct po_source {
    std::string_view language;
    std::string_view text;
};

std::span<const po_source> po_sources();

}
