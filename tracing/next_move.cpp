/*
 * Finds the first undone dot that follows a done one, then places it within its stroke to choose
 * the cue and the arrow.
 */
#include "tracing/next_move.h"

#include <algorithm>
#include <vector>

namespace bram {

namespace {

// The first dot (from 1) of each stroke, and one past the last dot.
std::vector<int> stroke_starts(std::span<const int> strokes, int dots)
{
    std::vector<int> starts;
    int k = 1;
    for (int n : strokes) {
        if (n <= 0)
            continue;
        starts.push_back(k);
        k += n;
    }
    if (starts.empty())
        starts.push_back(1);
    // Strokes {3, 2} over 5 dots give {1, 4, 6}; dots beyond the strokes' sum fall into the last
    // stroke.
    starts.push_back(std::max(k, dots + 1));
    return starts;
}

}

next_move find_next_move(const std::vector<bool>& done, std::span<const int> strokes)
{
    next_move out;
    const int count = static_cast<int>(done.size());
    for (int k = 2; k <= count && out.dot == 0; ++k)
        if (done[static_cast<std::size_t>(k - 2)] && !done[static_cast<std::size_t>(k - 1)])
            out.dot = k;
    if (out.dot == 0)
        return out;
    out.cue = out.dot == 2 ? 1 : out.dot;

    const std::vector<int> starts = stroke_starts(strokes, count);
    std::size_t s = 0;
    // The bound keeps s off the closing entry, which starts no stroke.
    while (s + 2 < starts.size() && starts[s + 1] <= out.cue)
        ++s;
    out.stroke = static_cast<int>(s + 1);
    const int first = starts[s];
    const int last = starts[s + 1] - 1;
    // With strokes {3, 2}, cue 4 gets the arrow 4 to 5, while cue 3 ends its stroke and gets 2 to
    // 3. A one-dot stroke gets none.
    if (out.cue < last && out.cue + 1 <= count) {
        out.way_from = out.cue;
        out.way_to = out.cue + 1;
    } else if (out.cue > first) {
        // The stroke ends here: the arrow carries on the way it came.
        out.way_from = out.cue - 1;
        out.way_to = out.cue;
    }
    return out;
}

}
