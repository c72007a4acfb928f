#pragma once
// How much help a glyph screen gives: trace over the dots, write each stroke
// from its shown start over a faint model, or write the whole glyph
// free-hand. Remembered per glyph and kept with each completion.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bram {

enum class writing_level { trace, starts, write };
inline constexpr std::string_view writing_level_words[] = {"trace", "starts", "write"};
constexpr std::span<const std::string_view> field_words(writing_level) { return writing_level_words; }
inline constexpr int writing_level_count = 3;

// The level a stored number names; nothing for a number that names none.
constexpr std::optional<writing_level> writing_level_from(long long stored)
{
    if (stored < 0 || stored >= writing_level_count)
        return std::nullopt;
    return static_cast<writing_level>(stored);
}

// The preference key that remembers the level chosen on a glyph screen.
inline std::string writing_level_key(std::string_view screen) { return "level:" + std::string(screen); }

}
