#pragma once
// Geometry on point sets and polylines, in world units: length, resampling by
// arc length, bounds and centres, fitting one figure onto another by
// translation and uniform scale, nearest distances, and distances between
// two polylines. Nothing here knows about glyphs.
#include "engine/geometry.h"

#include <limits>
#include <span>
#include <vector>

namespace bram::writing {

using polyline = std::vector<vec2>;
// A figure: several polylines (a glyph's strokes, a child's writing).
using figure = std::vector<polyline>;

float distance(vec2 a, vec2 b);

// The length of the polyline; 0 for fewer than two points.
float length(std::span<const vec2> line);

// `count` points at equal distances along the line, the first and last on
// its ends. A line of no length gives `count` copies of its first point; an
// empty line or a count below 1 gives nothing.
polyline resample(std::span<const vec2> line, int count);

// The point `along` world units from the line's start (clamped to its ends).
vec2 point_along(std::span<const vec2> line, float along);

// An axis-aligned box; empty until a point is added.
struct box {
    vec2 low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    vec2 high{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

    bool empty() const { return low.x > high.x; }
    float width() const { return empty() ? 0 : high.x - low.x; }
    float height() const { return empty() ? 0 : high.y - low.y; }
    float larger_side() const { return width() > height() ? width() : height(); }
    vec2 centre() const { return {(low.x + high.x) / 2, (low.y + high.y) / 2}; }
    void add(vec2 p);
};

box bounds(std::span<const vec2> points);
box bounds(const figure& f);

// The mean of the points; (0, 0) for none.
vec2 centroid(std::span<const vec2> points);
// The centre of the ink: every segment weighted by its length, so that a
// densely sampled part does not pull it. A figure of no length (dots only)
// gives the mean of its points.
vec2 ink_centroid(const figure& f);

// p * scale + offset.
struct similarity {
    float scale = 1;
    vec2 offset;

    vec2 apply(vec2 p) const { return {p.x * scale + offset.x, p.y * scale + offset.y}; }
    polyline apply(std::span<const vec2> line) const;
    figure apply(const figure& f) const;
    // The transform that undoes this one (scale must not be 0).
    similarity inverse() const;
};

// How a fit measures the sizes of two figures. spread: the root-mean-square
// distance of the ink from its centroid, which a turn of the writing leaves
// as it is and which a straight stroke has along its length. boxes: the
// sides of the bounding boxes that both figures have extent along.
enum class size_measure { spread, boxes };

// The distance of the ink from its centroid, root-mean-square over its
// length; the points' own spread for a figure of no length.
float ink_spread(const figure& f);

// The limits of a fit. Sizes are the figure's size over the model's.
struct fit_limits {
    size_measure measure = size_measure::spread;
    float least_size = 0.5f;
    float most_size = 1.5f;
    // A side of the box shorter than this share of the other side has no
    // extent to measure a scale from (a straight stroke's width).
    float flat_share = 0.2f;
};

struct figure_fit {
    similarity transform; // takes the figure onto the model
    float size = 1;       // the figure's size over the model's, as measured (before clamping)
    bool size_in_range = true;
    bool scale_measured = true; // false: no side could be measured, the model's scale was kept
};

// Fits `f` onto `model`: the uniform scale from their sizes (by spread, or
// from the sides of their bounding boxes that both have extent, the mean of
// the two ratios when both do), the model's own scale when there is nothing
// to measure (a dot), clamped to the limits, and the translation that puts
// the ink centroids together. Either figure empty: the identity.
figure_fit fit_figure(const figure& f, const figure& model, const fit_limits& limits = {});

// The nearest distance from p to the polyline (its segments; a single point
// counts as one); infinity for an empty line.
float distance_to_polyline(vec2 p, std::span<const vec2> line);
// The nearest distance from p to any of the points; infinity for none.
float distance_to_points(vec2 p, std::span<const vec2> points);

// The discrete Fréchet distance of the two point sequences as given;
// infinity when either is empty.
float frechet_distance(std::span<const vec2> a, std::span<const vec2> b);
// The dynamic-time-warping distance: the mean point distance along the best
// monotone pairing; infinity when either is empty.
float dtw_distance(std::span<const vec2> a, std::span<const vec2> b);
// Both resampled to `count` points first, so that the sampling of the input
// does not matter.
float resampled_frechet(std::span<const vec2> a, std::span<const vec2> b, int count);
float resampled_dtw(std::span<const vec2> a, std::span<const vec2> b, int count);

}
