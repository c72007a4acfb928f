#pragma once
// Every text the parents' panel shows, in one place, so that it can be
// given in another language as a whole.
#include "engine/interface_texts.h"
#include "engine/neatness_trend.h"

#include <array>
#include <string_view>

namespace bram {

struct parents_panel_texts {
    std::string_view title;
    // What each colour of a glyph's cell means: not yet, once, 3 times, 10 times.
    std::array<std::string_view, 4> bands;
    std::string_view neatness;            // before a family's neatness in its large view
    std::array<std::string_view, 4> trend; // by trend_direction: unknown, neater, steady, less neat
    std::string_view times;               // before a glyph's count of completions
    std::string_view back;
    std::string_view reset;
    std::string_view not_saved;           // the card shown while progress is kept in memory only
};

// The English msgids; the panel shows each through the interface's texts.
inline constexpr parents_panel_texts english_panel_texts{
    .title = ui_text("What has been practised"),
    .bands = {ui_text("not yet"), ui_text("once"), ui_text("3 times"), ui_text("10 times")},
    .neatness = ui_text("Neatness: "),
    .trend = {"-", ui_text("neater"), ui_text("steady"), ui_text("less neat")},
    .times = "\u00d7",
    .back = ui_text("Back"),
    .reset = ui_text("Reset"),
    .not_saved = ui_text("Progress is not being saved"),
};

inline std::string_view trend_text(const parents_panel_texts& t, trend_direction d)
{
    return t.trend[static_cast<std::size_t>(d)];
}

}
