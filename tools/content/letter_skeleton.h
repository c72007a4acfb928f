#pragma once
// The form of a letter for the board's check: the centre lines of the
// picture a screen draws (the ink thinned to one pixel, Zhang-Suen), or a
// shape's own curves, sampled as points at an even spacing in the picture's
// unit box and grouped into chains of neighbouring points.
#include "engine/geometry.h"
#include "writing/letter_forms.h"

#include <string>
#include <vector>

namespace bram::content {

// Pixels across the picture when it is thinned: enough that the centre
// lines of the densest Tamil letter stay apart.
inline constexpr int skeleton_px = 240;
// The spacing of the points along a centre line, in unit-box units.
inline constexpr float skeleton_spacing = 0.025f;

// The picture's centre lines ("glyph:A", "glyph:கொ"); no chains when it draws no ink.
writing::letter_form skeleton_of_picture(const std::string& picture, std::string* error = nullptr);

// Polylines in the unit box (a shape's strokes), sampled the same way.
writing::letter_form skeleton_of_curves(const std::vector<std::vector<vec2>>& curves);

}
