#pragma once
// How the neatness of a family's traces has moved: its measured completions
// in order, the mean accuracy of the first few against that of the latest
// few, and the latest accuracies. Accuracy is the mean distance from the
// path in half-widths of the stroke, so lower is neater. The parents' panel
// and the picture of progress both show it.
#include "engine/completion_record.h"

#include <span>
#include <string>
#include <vector>

namespace bram {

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

// The trend of the completions of the glyphs of these screens, in the order of their times.
family_trend trend_of_screens(const std::vector<completion>& record, std::span<const std::string> screens);

}
