#pragma once
// Where a child's writing lies over the template. At Trace and Starts the
// writing is where the model is shown, so it is taken as it is; at Write
// it is fitted onto the template (translation and uniform scale, the size
// kept within the limits) from the strokes that are not taps.
#include "writing/stroke_check.h"
#include "writing/stroke_match.h"

#include <optional>
#include <vector>

namespace bram::writing {

struct placed_writing {
    std::vector<written_stroke> strokes;
    std::optional<figure_fit> fit; // Write only
};

// The writing moved by `transform`, its strokes of no points left out.
placed_writing moved(const std::vector<child_stroke>& writing, const similarity& transform,
    const prepared_template& model);

// The writing in the template's frame, fitted at Write onto `model_part`
// (the template strokes it is meant to be).
placed_writing place(const std::vector<child_stroke>& writing, level at, const prepared_template& model,
    const figure& model_part, const check_tolerances& tolerances);

// The same writing fitted again, onto the template strokes in `part` (and the
// writing's strokes in `written_part`), as aligning it has paired them.
placed_writing refit(const std::vector<child_stroke>& writing, const placed_writing& placed,
    const std::vector<int>& written_part, const figure& part, const prepared_template& model,
    const check_tolerances& tolerances);

// The writing placed and aligned; at Write fitted once more from what the
// first alignment paired, kept when that aligns closer.
struct placed_alignment {
    placed_writing placed;
    alignment aligned;
};
placed_alignment place_and_align(const glyph_template& source, const prepared_template& model, level at,
    const std::vector<child_stroke>& writing, const check_tolerances& tolerances);

}
