#pragma once
// The faults of an aligned writing, one finding each.
#include "writing/placement.h"
#include "writing/stroke_check.h"

#include <vector>

namespace bram::writing {

// The finding a pairing of a writing with a template unit makes, if any:
// backwards, started in the wrong place, or the right place and order but
// off the line.
std::optional<finding> pair_fault(const pairing& p, const prepared_template& model,
    const std::vector<written_stroke>& written);

// Every fault of the alignment, sorted by template stroke (extra strokes
// last): the pairs' own, those written out of order (the fewest that leave
// the rest in order), and each unmatched stroke of the writing as a poor
// attempt at an unmatched template stroke between its neighbours (shape),
// or as extra; the template strokes left unmatched are missing. Taps matched
// to nothing are no fault.
std::vector<finding> alignment_findings(const alignment& aligned, const prepared_template& model,
    const std::vector<written_stroke>& written);

}
