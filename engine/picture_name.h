#pragma once
// A picture as the content names it ("dot", "glyph:A", "button:home",
// "stars:2"): its kind, read once from the name's prefix, and the text after
// the colon. A name of no known kind keeps its whole text, so every name
// reads back exactly as it was written.
#include <string>
#include <string_view>

namespace bram {

enum class picture_kind { dot, board, glyph, shape, caption, button, stars, progress, unknown };

struct picture_name {
    picture_kind kind = picture_kind::unknown;
    std::string arg; // the text after "kind:"; the whole name for an unknown kind

    static picture_name parse(std::string_view name);
    // The name as the content writes it.
    std::string text() const;
    bool empty() const { return kind == picture_kind::unknown && arg.empty(); }
    bool operator==(const picture_name&) const = default;
};

}
