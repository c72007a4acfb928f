/*
 * Converts picture names to a kind and an argument and back. Both directions read the same two
 * tables, so a kind added to one of them is parsed and written alike.
 */
#include "engine/picture_name.h"

namespace bram {

namespace {

// The kinds named by a prefix before a colon, and the two named by a whole word.
struct kind_word {
    picture_kind kind;
    std::string_view word;
};
constexpr kind_word prefixed[] = {{picture_kind::glyph, "glyph"}, {picture_kind::shape, "shape"},
    {picture_kind::caption, "caption"}, {picture_kind::button, "button"}, {picture_kind::stars, "stars"},
    {picture_kind::progress, "progress"}};
constexpr kind_word whole[] = {{picture_kind::dot, "dot"}, {picture_kind::board, "board"}};

}

picture_name picture_name::parse(std::string_view name)
{
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) {
        // Without a colon only a whole word matches: "glyph" alone stays unknown and keeps its
        // text.
        for (const auto& w : whole)
            if (name == w.word)
                return {w.kind, ""};
        return {picture_kind::unknown, std::string(name)};
    }
    // Split at the first colon, so "caption:a:b" gives the argument "a:b".
    const std::string_view head = name.substr(0, colon);
    for (const auto& w : prefixed)
        if (head == w.word)
            return {w.kind, std::string(name.substr(colon + 1))};
    // "dot:x" ends here too, as dot is not among the prefixes.
    return {picture_kind::unknown, std::string(name)};
}

std::string picture_name::text() const
{
    for (const auto& w : whole)
        if (kind == w.kind)
            return std::string(w.word);
    for (const auto& w : prefixed)
        if (kind == w.kind)
            return std::string(w.word) + ":" + arg;
    return arg;
}

}
