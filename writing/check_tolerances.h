#pragma once
// How far a child's writing may be from the template and still be right.
// Each distance allowed is `half_widths` of the printed stroke's half-width
// plus `size_share` of the glyph's size (the larger side of the template's
// bounding box), so a stroke one printed stroke width off is still right, a
// large glyph allows a larger wobble, and a thin or small one stays strict.
// The shape, start and looks_like figures were chosen from the table tests
// over all 103 glyphs (tests/writing/glyph_table_test.cpp): every
// good writing there (jittered, rotated by 8 degrees, scaled, resampled,
// joined, split) passes, every faulty one is caught. For the shape and the
// start, one and a half half-widths and 3% of the size reject 9 of 206
// turned and jittered writings, three and 6% let 6 of 243 strokes swapped
// for another glyph's pass: two and 4% lie between.
#include "writing/fit.h"

namespace bram::writing {

struct distance_allowance {
    float half_widths = 0;
    float size_share = 0;

    // The distance allowed, in world units.
    float of(float half_width, float glyph_size) const { return half_widths * half_width + size_share * glyph_size; }
};

struct check_tolerances {
    // A stroke of the writing (the fitted writing at Write) and a template
    // stroke, both resampled by arc length to the same points, are the same
    // shape when the larger of the two one-sided nearest distances is within
    // this; it is written right when, also, the discrete Fréchet distance,
    // which follows the direction, is within it (backwards when only the
    // template reversed is).
    distance_allowance shape{2.0f, 0.04f};
    // The start of a stroke: the distance of its first point from the
    // template stroke's start (at Starts the start shown; at Write the start
    // in the writing fitted onto the template).
    distance_allowance start{2.0f, 0.04f};
    // Two template strokes may be written as one when the end of the first
    // lies this close to the start of the second; a stroke may be lifted and
    // started again this close to where it was left (a stroke width and a
    // quarter: a finger put down again on the line's end).
    distance_allowance join{2.5f, 0.0f};
    // A tap: a touch shorter than `tap_seconds` (a quarter of a second, a
    // child's touch in passing) that moves less than `tap_move`. A tap is
    // ignored unless it is a dot of the template.
    float tap_seconds = 0.25f;
    distance_allowance tap_move{1.0f, 0.0f};
    // A template stroke of no more length than this is a dot (the dot of i,
    // the pulli of a Tamil consonant): a short stroke near it is it.
    distance_allowance dot{1.0f, 0.0f};
    // Another glyph of the family is what was written when its writing
    // distance is below this share of the shown glyph's (and it accepts the
    // writing). Over the tables, a good writing turned by 8 degrees and
    // jittered is never nearer another glyph that accepts it than 1.09 of its
    // own distance, and a glyph written on another's screen is at most 0.60
    // of the shown one's (வ் on ல்'s): 0.8 lies between.
    float looks_like_share = 0.8f;
    // The fewest points a stroke is resampled to before it is compared;
    // longer strokes get more, a half-width apart (at most 128).
    int samples = 24;
    // The sizes a writing may have at Write, relative to the template.
    fit_limits fit;
};

}
