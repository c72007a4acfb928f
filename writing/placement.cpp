/*
 * Brings a child's strokes into the template's frame and pairs them with its units. place makes
 * the first placement and refit later ones, both passing their transform to moved; place_and_align
 * aligns each candidate and keeps the cheapest. Two numberings meet here: a written_stroke's index
 * counts in the child's writing, while written_part and the alignment's written indexes count in
 * placed.strokes.
 */
#include "writing/placement.h"

#include <algorithm>

namespace bram::writing {

namespace {

// Goes by the bounding box, so a small tight scribble is tiny however long its line.
bool is_tiny(const polyline& line, float tiny) { return bounds(line).larger_side() <= tiny; }

}

placed_writing moved(const std::vector<child_stroke>& writing, const similarity& transform,
    const prepared_template& model)
{
    placed_writing out;
    for (std::size_t k = 0; k < writing.size(); ++k) {
        const polyline line = writing[k].line();
        if (line.empty())
            continue;
        written_stroke s;
        s.line = transform.apply(line);
        // Skipped empty strokes make the two numberings differ: a stroke, an empty one and another
        // stroke get indexes 0 and 2 at positions 0 and 1.
        s.index = static_cast<int>(k);
        // Measured after the transform, so the same stroke can be tiny under one fit and not under
        // another. The tap flag is left to the callers.
        s.tiny = is_tiny(s.line, model.tiny);
        out.strokes.push_back(std::move(s));
    }
    return out;
}

placed_writing place(const std::vector<child_stroke>& writing, level at, const prepared_template& model,
    const figure& model_part, const check_tolerances& tolerances)
{
    similarity transform;
    std::optional<figure_fit> fit;
    if (at == level::write) {
        // Taps say nothing of the writing's size or place.
        figure lines;
        for (const auto& s : writing) {
            polyline line = s.line();
            // No transform exists yet, so size is taken from the child's own line here; the tap
            // flag set below uses the placed size.
            if (line.empty() || (s.duration() < tolerances.tap_seconds && is_tiny(line, model.tiny)))
                continue;
            lines.push_back(std::move(line));
        }
        fit = fit_figure(lines, model_part, tolerances.fit);
        transform = fit->transform;
    }
    placed_writing out = moved(writing, transform, model);
    // A tap must be both tiny and quick; a small dot drawn slowly stays an ordinary stroke.
    for (auto& s : out.strokes)
        s.tap = s.tiny && writing[static_cast<std::size_t>(s.index)].duration() < tolerances.tap_seconds;
    out.fit = fit;
    return out;
}

placed_writing refit(const std::vector<child_stroke>& writing, const placed_writing& placed,
    const std::vector<int>& written_part, const figure& part, const prepared_template& model,
    const check_tolerances& tolerances)
{
    // Fits the child's original lines, not the placed ones, so the new transform replaces the
    // earlier one instead of adding to it.
    figure lines;
    for (int k : written_part)
        lines.push_back(writing[static_cast<std::size_t>(placed.strokes[static_cast<std::size_t>(k)].index)].line());
    placed_writing out = placed;
    if (lines.empty() || part.empty())
        return out;
    const figure_fit fit = fit_figure(lines, part, tolerances.fit);
    placed_writing again = moved(writing, fit.transform, model);
    // moved skips the same empty strokes each time, so both lists match position by position,
    // provided placed came from this writing. Carrying the flags over keeps a new scale from
    // changing what counts as a tap.
    for (std::size_t k = 0; k < again.strokes.size(); ++k)
        again.strokes[k].tap = placed.strokes[k].tap;
    again.fit = fit;
    return again;
}

namespace {

// Every stroke paired without a fault, and nothing left over but taps.
bool clean(const placed_alignment& a)
{
    if (!a.aligned.unmatched_strokes.empty())
        return false;
    for (int k : a.aligned.unmatched_written)
        if (!a.placed.strokes[static_cast<std::size_t>(k)].tap)
            return false;
    return std::all_of(a.aligned.pairs.begin(), a.aligned.pairs.end(), [](const auto& p) { return p.measured.good(); });
}

// The writing fitted onto `part` from its strokes in `written_part`.
placed_alignment try_fit(const std::vector<child_stroke>& writing, const placed_writing& placed,
    const std::vector<int>& written_part, const figure& part, const prepared_template& model,
    const check_tolerances& tolerances)
{
    placed_alignment out{refit(writing, placed, written_part, part, model, tolerances), {}};
    out.aligned = align(model, out.placed.strokes);
    return out;
}

}

// Aligns the first placement and returns it at once outside Write or when it is clean. Otherwise
// it tries fits with one stroke left out, then one from the pairs of the best reading. Each
// candidate is aligned against the full model, so a stroke left out of a fit still counts in the
// alignment.
placed_alignment place_and_align(const glyph_template& source, const prepared_template& model, level at,
    const std::vector<child_stroke>& writing, const check_tolerances& tolerances)
{
    const figure whole = source.lines();
    placed_alignment best{place(writing, at, model, whole, tolerances), {}};
    best.aligned = align(model, best.placed.strokes);
    if (at != level::write || clean(best))
        return best;
    // A missing stroke or a scribble moves the centre and the spread: fit
    // again without each template stroke, and without each written one, and
    // keep the reading with the least cost.
    const placed_writing first = best.placed;
    // These are positions in first, which is a copy because consider may overwrite best while the
    // trials still need the starting placement.
    std::vector<int> written_all;
    for (std::size_t k = 0; k < first.strokes.size(); ++k)
        if (!first.strokes[k].tap)
            written_all.push_back(static_cast<int>(k));
    auto consider = [&](placed_alignment candidate) {
        // The strict comparison keeps the earlier reading when costs are equal.
        if (candidate.aligned.cost < best.aligned.cost)
            best = std::move(candidate);
    };
    // With a single template stroke, leaving it out would leave nothing to fit onto, so the loop
    // is skipped.
    for (std::size_t k = 0; whole.size() > 1 && k < whole.size(); ++k) {
        figure part = whole;
        part.erase(part.begin() + static_cast<std::ptrdiff_t>(k));
        consider(try_fit(writing, first, written_all, part, model, tolerances));
    }
    // Without each written stroke only while they are few: a page of
    // scribbles is told apart from the glyph without trying each.
    const bool few = written_all.size() <= 2 * whole.size() + 4;
    for (std::size_t k = 0; few && written_all.size() > 1 && k < written_all.size(); ++k) {
        std::vector<int> written_part = written_all;
        written_part.erase(written_part.begin() + static_cast<std::ptrdiff_t>(k));
        consider(try_fit(writing, first, written_part, whole, model, tolerances));
    }
    // Then once more from what the best reading paired.
    std::vector<int> written_part;
    figure part;
    // A pair joins a run of written strokes to a unit's run of template strokes, both ends
    // included. Whatever stayed unmatched on either side drops out of this last fit.
    for (const auto& p : best.aligned.pairs) {
        for (int k = p.first_written; k <= p.last_written; ++k)
            written_part.push_back(k);
        const template_unit& u = model.units[static_cast<std::size_t>(p.unit)];
        for (int k = u.first; k <= u.last; ++k)
            part.push_back(whole[static_cast<std::size_t>(k)]);
    }
    // With no pairs both lists are empty, and refit hands back the first placement unchanged.
    consider(try_fit(writing, first, written_part, part, model, tolerances));
    return best;
}

}
