#pragma once
// What the checker compares a child's writing with, and the writing itself.
// A glyph's template is its dot path: the strokes in the order they are
// taught, each a polyline in world units with the printed stroke's
// half-width at each point. A child's stroke is the finger's path from press
// to lift, with the time of each point.
#include "engine/geometry.h"
#include "writing/fit.h"

#include <string>
#include <vector>

namespace bram::writing {

struct template_point {
    vec2 at;
    float half_width = 0;
};

struct template_stroke {
    std::vector<template_point> points; // in writing order

    polyline line() const;
    // The mean half-width of its points (the narrowest a path is measured
    // with when it has none).
    float half_width() const;
};

struct glyph_template {
    std::string screen; // the glyph screen it comes from ("English_1")
    std::vector<template_stroke> strokes;

    figure lines() const;
    // The widest of the strokes' half-widths.
    float half_width() const;
};

// The templates of one glyph family (the letters of which one may be taken
// for another), in any order.
using family_templates = std::vector<glyph_template>;

// A template from any strokes of points with `at` and `half_width`, such as
// the dot path of a glyph screen: make_template("English_1", path.shape()).
// Empty strokes are left out.
template <typename Strokes> glyph_template make_template(std::string screen, const Strokes& strokes)
{
    glyph_template out;
    out.screen = std::move(screen);
    for (const auto& stroke : strokes) {
        template_stroke s;
        for (const auto& p : stroke)
            s.points.push_back({{p.at.x, p.at.y}, p.half_width});
        if (!s.points.empty())
            out.strokes.push_back(std::move(s));
    }
    return out;
}

struct timed_point {
    vec2 at;          // world units
    float time = 0;   // seconds from any fixed moment
};

struct child_stroke {
    std::vector<timed_point> points; // from press to lift

    // Its points' places, leaving out any that is not a finite number.
    polyline line() const;
    // Seconds from press to lift.
    float duration() const;
};

// The strokes' paths without their times.
figure lines_of(const std::vector<child_stroke>& strokes);

}
