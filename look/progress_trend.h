#pragma once
// How the neatness of a family's traces has moved: its measured completions
// in order, the mean accuracy of the first few against that of the latest
// few, and the latest accuracies for a small line. Accuracy is the mean
// distance from the path in half-widths of the stroke, so lower is neater.
// Plain C++: no SDL here.
#include "engine/completion_record.h"
#include "engine/interface_texts.h"
#include "look/canvas.h"
#include "look/progress_picture.h"
#include "look/text.h"

#include <string>
#include <vector>

namespace bram::look {

// How many completions make "the first" and "the latest" of a family, and
// how many the small line shows.
inline constexpr int trend_window = 5;
inline constexpr int trend_points = 12;
// A change of less than this (in half-widths) between first and latest is steady.
inline constexpr double trend_steady = 0.1;

enum class trend_direction { unknown, neater, steady, less_neat };

struct family_trend {
    int measured = 0;           // completions of the family that carry an accuracy
    double first = 0;           // mean of the earliest ones (up to trend_window)
    double latest = 0;          // mean of the latest ones (up to trend_window)
    std::vector<double> recent; // the latest accuracies (up to trend_points), oldest first
    // Unknown until there are two measured completions to compare; the two
    // groups never share a completion.
    trend_direction direction() const;
};

// The trend of the completions of the given glyphs, in the order of their times.
family_trend trend_of(const std::vector<completion>& record, const std::vector<progress_glyph>& glyphs);

// What the parents' page says of a direction: "neater", "steady",
// "less neat", or "-" before there is anything to compare.
std::string trend_words(trend_direction d);

// Paints one family's trend into the box (pixels): the small line of the
// latest accuracies, neater higher up, and the words for the direction.
void paint_trend(canvas& c, text_source& text, const family_trend& t, point top_left, point size,
                 const interface_texts* texts = nullptr);

}
