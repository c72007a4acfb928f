#include "writing/findings.h"
#include "writing/placement.h"
#include "writing/stroke_check.h"
#include "writing/stroke_match.h"

#include <algorithm>

namespace bram::writing {

namespace {

// Shares of a template stroke a stroke written in pieces may have reached
// so far; the finest step a child's lift is told apart by.
constexpr float prefix_step = 0.05f;

bool is_tap(const child_stroke& s, const prepared_template& model, const check_tolerances& tolerances)
{
    return s.duration() < tolerances.tap_seconds && bounds(s.line()).larger_side() <= model.tiny;
}

struct lift_judge {
    const prepared_template& model;
    level at;
    int accepted;
    const std::vector<child_stroke>& since;
    figure earlier; // the accepted strokes' lines, taps left out
    const check_tolerances& tolerances;

    // The writing since the last acceptance in the template's frame, fitted
    // at Write (with the accepted strokes) onto the accepted template strokes
    // and `target`.
    struct placed {
        std::vector<written_stroke> strokes;
        polyline line;    // all of them as one
        bool chained = true; // each begins where the one before was lifted
        bool anchored = true; // the accepted strokes still lie on their template strokes
    };

    // Whether the accepted strokes, moved by `transform`, still lie on the
    // accepted template strokes and cover them: a fit that makes the new
    // stroke right by moving the old ones off their lines is no fit.
    bool anchored(const similarity& transform) const
    {
        if (earlier.empty() || accepted == 0)
            return true;
        figure moved;
        for (const auto& line : earlier)
            moved.push_back(resample(transform.apply(line), std::max(tolerances.samples, 2)));
        auto near_written = [&](vec2 p, float allowed) {
            for (const auto& line : moved)
                if (distance_to_polyline(p, line) <= allowed)
                    return true;
            return false;
        };
        for (int k = 0; k < accepted; ++k) {
            const template_unit& u = model.single(k);
            if (u.dot) // a tapped dot is not among the accepted strokes' lines
                continue;
            for (vec2 p : u.samples)
                if (!near_written(p, u.shape_allowed))
                    return false;
        }
        for (const auto& line : moved)
            for (vec2 p : line) {
                bool near = false;
                for (int k = 0; k < accepted && !near; ++k)
                    near = distance_to_polyline(p, model.single(k).samples) <= model.single(k).shape_allowed;
                if (!near)
                    return false;
            }
        return true;
    }
    // With `anchor` (and accepted strokes to anchor on) the fit is made from
    // the accepted strokes alone: what is wrong with a new stroke is told in
    // the glyph written so far, which the new stroke must not move.
    enum class fit_from { all, anchor };
    placed place_onto(const polyline& target, fit_from from = fit_from::all) const
    {
        similarity transform;
        if (at == level::write) {
            figure written = earlier;
            figure model_part;
            for (int k = 0; k < accepted; ++k)
                model_part.push_back(model.single(k).line);
            if (from == fit_from::all || earlier.empty()) {
                model_part.push_back(target);
                for (const auto& s : since)
                    if (!is_tap(s, model, tolerances) && !s.line().empty())
                        written.push_back(s.line());
            }
            transform = fit_figure(written, model_part, tolerances.fit).transform;
        }
        placed out;
        out.anchored = anchored(transform);
        out.strokes = moved(since, transform, model).strokes;
        for (std::size_t k = 1; k < out.strokes.size(); ++k)
            if (distance(out.strokes[k - 1].line.back(), out.strokes[k].line.front()) > model.join_allowed)
                out.chained = false;
        out.line = joined(out.strokes, 0, static_cast<int>(out.strokes.size()) - 1);
        return out;
    }

    // Whether the strokes since go on from where the last accepted stroke
    // was lifted and, with it, are the last accepted template stroke: at
    // Write a straight first stroke lifted on the way is accepted whole, as
    // nothing yet tells its size, and the rest of it comes after.
    bool finishes_last() const
    {
        if (accepted == 0 || earlier.empty() || model.single(accepted - 1).dot)
            return false;
        // The accepted strokes that end in a chain at the last one.
        std::size_t tail = earlier.size() - 1;
        while (tail > 0 && distance(earlier[tail - 1].back(), earlier[tail].front()) <= model.join_allowed)
            --tail;
        figure written = earlier;
        figure model_part;
        for (int k = 0; k < accepted; ++k)
            model_part.push_back(model.single(k).line);
        for (const auto& s : since)
            if (!s.line().empty())
                written.push_back(s.line());
        similarity transform;
        if (at == level::write)
            transform = fit_figure(written, model_part, tolerances.fit).transform;
        polyline line;
        for (std::size_t k = tail; k < written.size(); ++k) {
            const polyline moved = transform.apply(written[k]);
            if (!line.empty() && distance(line.back(), moved.front()) > model.join_allowed)
                return false;
            line.insert(line.end(), moved.begin(), moved.end());
        }
        return compare(line, model.single(accepted - 1)).good();
    }

    lift_verdict judge() const
    {
        lift_verdict out;
        if (accepted >= model.strokes) {
            out.outcome = lift_outcome::rejected;
            for (std::size_t k = 0; k < since.size(); ++k)
                out.findings.push_back({finding_kind::extra, 0, static_cast<int>(k) + 1, {}});
            return out;
        }
        const template_unit& next = model.single(accepted);

        // The next stroke, or the next two joined.
        float best = std::numeric_limits<float>::infinity();
        for (const auto& u : model.units) {
            if (u.first != accepted)
                continue;
            const placed p = place_onto(u.line);
            const comparison c = compare(p.line, u);
            if (p.chained && p.anchored && c.good() && c.forward < best) {
                best = c.forward;
                out.outcome = lift_outcome::accepted;
                out.covered = u.strokes();
            }
        }
        if (out.outcome == lift_outcome::accepted)
            return out;

        if (finishes_last())
            return {lift_outcome::accepted, 0, {}};

        // The first part of the next stroke, lifted on the way.
        if (!next.dot)
            for (float share = prefix_step; share < 1; share += prefix_step) {
                const template_unit part = prefix_unit(next, share, tolerances);
                const placed p = place_onto(part.line);
                if (p.chained && p.anchored && !p.line.empty() && compare(p.line, part).good()) {
                    out.outcome = lift_outcome::undecided;
                    return out;
                }
            }

        out.outcome = lift_outcome::rejected;
        const placed p = place_onto(next.line, fit_from::anchor);
        const comparison c = compare(p.line, next);
        const int written = p.strokes.empty() ? 0 : p.strokes.front().index + 1;
        if (c.same_shape()) {
            if (auto f = pair_fault({0, static_cast<int>(p.strokes.size()) - 1, accepted, c}, model, p.strokes))
                out.findings.push_back(*f);
            else
                out.findings.push_back({finding_kind::shape, accepted + 1, written, {}});
            return out;
        }
        // A later stroke written first.
        for (const auto& u : model.units) {
            if (u.first <= accepted)
                continue;
            const placed later = place_onto(u.line, fit_from::anchor);
            if (compare(later.line, u).same_shape()) {
                out.findings.push_back({finding_kind::order, u.first + 1, written, {}});
                return out;
            }
        }
        const bool tiny = std::all_of(p.strokes.begin(), p.strokes.end(), [](const auto& w) { return w.tiny; });
        if (tiny)
            out.findings.push_back({finding_kind::extra, 0, written, {}});
        else if (moved_from_start(p.line, next))
            out.findings.push_back({finding_kind::start, accepted + 1, written, {}});
        else
            out.findings.push_back({finding_kind::shape, accepted + 1, written, {}});
        return out;
    }
};

}

lift_verdict judge_lift(const glyph_template& model, level at, int accepted, const std::vector<child_stroke>& since,
    const std::vector<child_stroke>& earlier, const check_tolerances& tolerances)
{
    const prepared_template prepared = prepare(model, tolerances);
    accepted = std::clamp(accepted, 0, prepared.strokes);
    // Taps are ignored unless the next template stroke is a dot.
    const bool dot_next = accepted < prepared.strokes && prepared.single(accepted).dot;
    std::vector<child_stroke> kept;
    for (const auto& s : since)
        if (!s.line().empty() && (dot_next || !is_tap(s, prepared, tolerances)))
            kept.push_back(s);
    if (kept.empty())
        return {lift_outcome::undecided, 0, {}};
    figure before;
    for (const auto& s : earlier)
        if (!s.line().empty() && !is_tap(s, prepared, tolerances))
            before.push_back(s.line());
    lift_judge judge{prepared, at, accepted, kept, std::move(before), tolerances};
    lift_verdict out = judge.judge();
    // The findings count the strokes given, taps included.
    for (auto& f : out.findings)
        if (f.written > 0) {
            int seen = 0;
            for (std::size_t k = 0; k < since.size(); ++k)
                if (!since[k].line().empty() && (dot_next || !is_tap(since[k], prepared, tolerances)) &&
                    ++seen == f.written) {
                    f.written = static_cast<int>(k) + 1;
                    break;
                }
        }
    return out;
}

}
