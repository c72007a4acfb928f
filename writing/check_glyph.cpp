/*
 * Judges a child's strokes against a glyph template in two ways that share the same preparation,
 * placement and alignment. check_glyph turns the alignment into findings and accepts only writing
 * that has none, while writing_distance reduces it to one mean per stroke, where lower is closer.
 */
#include "writing/findings.h"
#include "writing/placement.h"
#include "writing/stroke_check.h"

#include <algorithm>

namespace bram::writing {

std::string_view finding_name(finding_kind kind)
{
    switch (kind) {
    case finding_kind::missing: return "missing";
    case finding_kind::extra: return "extra";
    case finding_kind::order: return "order";
    case finding_kind::direction: return "direction";
    case finding_kind::start: return "start";
    case finding_kind::shape: return "shape";
    case finding_kind::looks_like: return "looks_like";
    }
    return "unknown";
}

verdict check_glyph(const glyph_template& model, level at, const std::vector<child_stroke>& writing,
    const check_tolerances& tolerances)
{
    const prepared_template prepared = prepare(model, tolerances);
    const placed_alignment placed = place_and_align(model, prepared, at, writing, tolerances);
    verdict out;
    out.fit = placed.placed.fit;
    out.findings = alignment_findings(placed.aligned, prepared, placed.placed.strokes);
    out.accepted = out.findings.empty();
    return out;
}

float writing_distance(const glyph_template& model, level at, const std::vector<child_stroke>& writing,
    const check_tolerances& tolerances)
{
    const prepared_template prepared = prepare(model, tolerances);
    // Infinity ranks a template without strokes behind any finite distance, and leaving here keeps
    // the final division away from a count of 0.
    if (prepared.strokes == 0)
        return std::numeric_limits<float>::infinity();
    const placed_alignment placed = place_and_align(model, prepared, at, writing, tolerances);
    // A stroke on either side matched to nothing counts as twice the
    // distance a matched stroke may have.
    const float penalty = 2 * tolerances.shape.of(prepared.half_width, prepared.size) / prepared.half_width;
    float total = 0;
    int counted = prepared.strokes;
    for (const auto& p : placed.aligned.pairs) {
        const template_unit& u = prepared.units[static_cast<std::size_t>(p.unit)];
        // Capped so that a badly matched stroke costs no more than one matched to nothing. The
        // distance is in half-widths and is weighted below by the number of strokes the unit
        // covers.
        const float d = std::min(p.measured.forward * u.shape_allowed / prepared.half_width, penalty);
        total += d * static_cast<float>(u.strokes());
    }
    total += penalty * static_cast<float>(placed.aligned.unmatched_strokes.size());
    // Taps count here: a dot tapped where this glyph has none is what tells
    // an i from an l.
    total += penalty * static_cast<float>(placed.aligned.unmatched_written.size());
    // Extra strokes join the divisor too. With a penalty of 3, two template strokes, one matched
    // at 0.5 and one unmatched, plus one extra written stroke give (0.5 + 3 + 3) / 3, about 2.17.
    counted += static_cast<int>(placed.aligned.unmatched_written.size());
    return total / static_cast<float>(counted);
}

}
