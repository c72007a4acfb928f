#pragma once
// The matching underneath the checker: a template made ready for comparison
// (each stroke and each pair of strokes that may be written as one,
// resampled once), the comparison of one piece of writing with one such
// unit, and the alignment of a whole writing with the template.
#include "writing/check_tolerances.h"
#include "writing/fit.h"
#include "writing/glyph_template.h"

#include <vector>

namespace bram::writing {

// One template stroke, or two that meet end to start and may be written as
// one (first and last from 0, inclusive).
struct template_unit {
    int first = 0;
    int last = 0;
    polyline line;    // the stroke, or the two joined
    polyline samples; // `line` resampled: at most a half-width apart
    polyline reversed;
    float shape_allowed = 0; // world units
    float start_allowed = 0;
    bool dot = false; // a stroke of no real length (the dot of i)

    int strokes() const { return last - first + 1; }
};

struct prepared_template {
    std::vector<template_unit> units; // the single strokes first, in order, then the joined pairs
    int strokes = 0;
    float size = 0;       // the larger side of its bounding box
    float half_width = 0; // the widest of its strokes that are no dots
    float join_allowed = 0;
    float tiny = 0;       // a written stroke no larger than this is a dot or a tap

    const template_unit& single(int stroke) const { return units[static_cast<std::size_t>(stroke)]; }
};

prepared_template prepare(const glyph_template& model, const check_tolerances& tolerances);

// One template stroke's part: its first `share` of the line (0 to 1), as a unit.
template_unit prefix_unit(const template_unit& unit, float share, const check_tolerances& tolerances);

// The distances of a piece of writing from a unit, each over what is allowed
// for it (1 is the limit): the shape regardless of direction (the larger of
// the two one-sided nearest distances), the traversal forward and backward
// (discrete Fréchet distances), and the start.
struct comparison {
    float shape = 0;
    float forward = 0;
    float backward = 0;
    float start = 0;

    bool same_shape() const { return shape <= 1; }
    bool good() const { return same_shape() && forward <= 1; }
};
// Only `shape` is measured when it is over the limit.
comparison compare(std::span<const vec2> written, const template_unit& unit);

// Whether the writing, moved to start where the unit starts, is the unit:
// the right stroke begun in the wrong place.
bool moved_from_start(std::span<const vec2> written, const template_unit& unit);

// The child's strokes in the template's frame: the taps left out, each
// with its place (from 0) in what was given.
struct written_stroke {
    polyline line;
    int index = 0;
    bool tiny = false; // no larger than a dot
    bool tap = false;  // tiny and short: ignored unless it is a dot of the template
};

// Strokes of the writing (from first to last, inclusive) taken as one
// template unit.
struct pairing {
    int first_written = 0;
    int last_written = 0;
    int unit = 0; // into prepared_template::units
    comparison measured;
};

struct alignment {
    std::vector<pairing> pairs;         // in writing order
    std::vector<int> unmatched_written; // into the written strokes, in order
    std::vector<int> unmatched_strokes; // template strokes, in order
    float cost = 0;                     // the lower, the closer
};

// The pairing of the written strokes with template units that covers the
// most with the least distance, in any order; each template stroke is used
// once. Consecutive written strokes that meet end to start may be taken
// together as one template stroke.
alignment align(const prepared_template& model, const std::vector<written_stroke>& written);

// The written strokes joined into one line (each gap bridged).
polyline joined(const std::vector<written_stroke>& written, int first, int last);

}
