#include "writing/stroke_check.h"

#include <limits>

namespace bram::writing {

family_search search_family(const family_templates& family, std::string_view shown, level at,
    const std::vector<child_stroke>& writing, const check_tolerances& tolerances)
{
    family_search out;
    out.best_distance = std::numeric_limits<float>::infinity();
    out.shown_distance = std::numeric_limits<float>::infinity();
    const glyph_template* best = nullptr;
    for (const auto& t : family) {
        const float d = writing_distance(t, at, writing, tolerances);
        if (t.screen == shown)
            out.shown_distance = d;
        if (d < out.best_distance) {
            out.best_distance = d;
            best = &t;
        }
    }
    if (!best)
        return out;
    out.best = best->screen;
    // Clearly better: closer by the margin, and itself a right writing of
    // the other glyph, so a poor writing of the shown one is not called
    // another glyph merely for being poor.
    out.looks_like = out.best != shown && out.best_distance < tolerances.looks_like_share * out.shown_distance &&
        check_glyph(*best, at, writing, tolerances).accepted;
    return out;
}

verdict check_glyph(const glyph_template& model, level at, const std::vector<child_stroke>& writing,
    const family_templates& family, const check_tolerances& tolerances)
{
    verdict out = check_glyph(model, at, writing, tolerances);
    const family_search found = search_family(family, model.screen, at, writing, tolerances);
    // One message says it best: the child wrote that other glyph.
    if (found.looks_like) {
        out.accepted = false;
        out.findings = {{finding_kind::looks_like, 0, 0, found.best}};
    }
    return out;
}

}
