#pragma once
// The order-free check of a free-hand writing against a letter's form: the
// chalk and the letter's centre lines are fitted to each other (translation,
// uniform scale and a small turn), then two figures say how well they match:
//   coverage  - the share of the letter's points with chalk within the
//               tolerance of them (the letter is all there);
//   precision - the share of the chalk's points within the tolerance of the
//               letter (nothing else was written).
// The tolerance is a share of the letter's size, the mean of its width and
// height, so it is the same whether the child writes small or large. A
// writing is accepted when both figures reach their thresholds and no other
// letter of its set fits clearly better. Strokes may come in any order and
// direction and in any number of pieces: only where the chalk lies counts.
#include "engine/geometry.h"
#include "writing/letter_forms.h"

#include <span>
#include <vector>

namespace bram::writing {

// The thresholds, chosen from the tables of good and wrong writings in
// tests/writing (docs/board-check.md gives the rates they reach).
struct check_settings {
    float tolerance = 0.08f;       // letter sizes: how far chalk may lie from the centre line
    float coverage_needed = 0.9f;  // share of the letter's points
    float precision_needed = 0.9f; // share of the chalk's points
    // Another letter fits clearly better when its mismatch is lower by this much.
    float clearly_better = 0.02f;
    float largest_turn_deg = 12; // a child's writing leans; more is another shape
};

enum class verdict { none, accepted, rejected };

// Where a letter's unit box lies over the chalk: a unit-box point p lands at
// at + scale * turn(angle) * (p - from).
struct placement {
    vec2 from;
    vec2 at;
    float scale = 1;
    float angle = 0; // radians, anticlockwise
    vec2 apply(vec2 p) const;
};

// How one letter fits the writing.
struct letter_fit {
    const letter_form* letter = nullptr;
    placement placed;
    float coverage = 0;
    float precision = 0;
    float mismatch = 0;       // 0 for a perfect fit, about 2 for none: the shares not matched, and a little of the distance
    std::vector<int> missing; // the letter's points with no chalk near them
    int extra = 0;            // chalk points (as resampled) far from the letter
    bool passes(const check_settings& s) const { return coverage >= s.coverage_needed && precision >= s.precision_needed; }
};

struct check_result {
    verdict outcome = verdict::none;
    letter_fit fit;                         // the letter the screen shows
    const letter_form* looks_like = nullptr; // a letter of the set that fits clearly better, if any
    placement looks_like_placed;
};

// The chalk as the board holds it: strokes of points in any unit (world units).
using chalk = std::vector<std::vector<vec2>>;

// Checks writings against the letters of a set of forms. Made once: it
// prepares every letter (its spread and a grid of its nearest points), so
// that a check against a whole set of letters costs a few milliseconds.
class shape_checker {
public:
    explicit shape_checker(const letter_forms& forms, check_settings settings = {});
    ~shape_checker();
    shape_checker(const shape_checker&) = delete;
    shape_checker& operator=(const shape_checker&) = delete;

    // Fits one letter of the forms to the writing.
    letter_fit fit(const chalk& writing, const letter_form& letter) const;

    // Checks the writing against `target` (one of the forms), looking
    // through the letters of its set for one that fits clearly better. An
    // empty writing, or a letter without points, gives verdict none.
    check_result check(const chalk& writing, const letter_form& target) const;

    const letter_forms& forms() const { return m_forms; }
    const check_settings& settings() const { return m_settings; }

private:
    struct prepared;
    const prepared& of(const letter_form& letter) const;

    const letter_forms& m_forms;
    check_settings m_settings;
    std::vector<prepared> m_prepared; // in the order of m_forms.all()
};

}
