#pragma once
// The stroke checker: whether a child's free-hand writing of a glyph is the
// glyph, stroke by stroke in the taught order and direction, and if not, what
// is wrong. Pure functions of a template and the writing; the screens that
// show the levels and the feedback call them.
#include "writing/check_tolerances.h"
#include "writing/fit.h"
#include "writing/glyph_template.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bram::writing {

// Trace: over the dotted outline. Starts: a faint model, each stroke's start
// shown, the strokes written free-hand where the model is. Write: no model,
// the whole glyph anywhere in the glyph area at 0.5x to 1.5x the model's size.
enum class level { trace, starts, write };

enum class finding_kind {
    missing,    // no stroke of the writing is this template stroke
    extra,      // a stroke of the writing that is none of the template's (a scribble, a dot held longer than a tap)
    order,      // this template stroke was written after a later one
    direction,  // written backwards
    start,      // started too far from where the stroke starts
    shape,      // written in its place and order, but too far from its line
    looks_like, // the whole writing is another glyph of the family
};

// "missing", "extra", ... as the feedback and the dumps name them.
std::string_view finding_name(finding_kind kind);

struct finding {
    finding_kind kind = finding_kind::missing;
    int stroke = 0;          // the template stroke, from 1; 0 when none (an extra stroke, looks_like)
    int written = 0;         // the child's stroke, from 1, in the strokes judged; 0 when none (missing)
    std::string looks_like;  // looks_like: the screen of the glyph the writing is
};

struct verdict {
    bool accepted = false;
    std::vector<finding> findings; // empty when accepted
    // Write: how the writing was fitted onto the template. A writing smaller
    // than 0.5x or larger than 1.5x is fitted at that limit, so its strokes
    // miss their lines; size_in_range says so, for a screen to tell the child.
    std::optional<figure_fit> fit;
};

// The whole glyph: every template stroke in order matched with the child's
// strokes (two template strokes that meet end to start may be one stroke of
// the writing, one template stroke may be written in pieces), one finding
// per fault. Taps (see check_tolerances) are ignored. At Trace and Starts the
// writing is compared where it was written; at Write it is fitted onto the
// template first.
verdict check_glyph(const glyph_template& model, level at, const std::vector<child_stroke>& writing,
    const check_tolerances& tolerances = {});

// The same, and when the writing fits another glyph of the family clearly
// better than the one shown (see search_family), it is not accepted and the
// one finding is looks_like: a U written on the V's screen is told as a U
// even where it lies within the V's tolerance.
verdict check_glyph(const glyph_template& model, level at, const std::vector<child_stroke>& writing,
    const family_templates& family, const check_tolerances& tolerances = {});

enum class lift_outcome {
    accepted,  // the strokes since the last acceptance are the next template stroke(s)
    undecided, // so far they are the first part of the next template stroke: wait for more
    rejected,  // they are not: see the findings
};

struct lift_verdict {
    lift_outcome outcome = lift_outcome::undecided;
    // accepted: how many template strokes they were (a joined stroke is two;
    // none when they finished the stroke accepted last: at Write a straight
    // first stroke lifted on the way is taken whole, nothing yet telling its
    // size, and its rest comes after).
    int covered = 0;
    // rejected: what is wrong (template strokes counted from 1 over the whole
    // glyph, the child's strokes from 1 in `since`).
    std::vector<finding> findings;
};

// Judges the writing when the finger lifts. `accepted` template strokes are
// done; `since` are the child's strokes after them, the last one just lifted;
// `earlier` are the child's strokes that were accepted, which at Write anchor
// the fit (it may be empty: the fit is then made from `since` alone, a
// straight stroke measured along its length, a dot keeping the template's
// scale, the size held to 0.5x to 1.5x either way).
lift_verdict judge_lift(const glyph_template& model, level at, int accepted, const std::vector<child_stroke>& since,
    const std::vector<child_stroke>& earlier = {}, const check_tolerances& tolerances = {});

struct family_search {
    std::string best;          // the screen whose template the writing fits best; empty for an empty family
    float best_distance = 0;   // its writing distance, in half-widths (see writing_distance)
    float shown_distance = 0;  // the shown glyph's; infinity when it is not in the family
    // best is not the shown glyph, its distance is below looks_like_share of
    // the shown one's, and its own check accepts the writing.
    bool looks_like = false;
};

// Which glyph of the family the writing is.
family_search search_family(const family_templates& family, std::string_view shown, level at,
    const std::vector<child_stroke>& writing, const check_tolerances& tolerances = {});

// How far the writing is from the template as a whole, in the template's
// half-widths: the mean over the template strokes of the distance of each
// from the writing matched with it (the writing fitted onto the template at
// Write), an unmatched stroke on either side (taps too: a tapped dot tells
// an i from an l) counting as a fixed penalty. 0 for the template itself.
// Comparable between templates of one family.
float writing_distance(const glyph_template& model, level at, const std::vector<child_stroke>& writing,
    const check_tolerances& tolerances = {});

}
