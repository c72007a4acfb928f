#pragma once
// The data that sets one glyph class apart from the others: its controller
// class, its final dot and its stroke script. The tracer reads a row; the
// per-family tables in glyphs/ hold one row per glyph class.
#include <string_view>
#include <vector>

namespace bram {

enum class step_kind { alpha, show, lock, done };

// Where a step's trail entry is counted from: a fixed entry number, or the
// touched dot number N plus an offset (entry N+2 is the dot numbered N+3).
enum class entry_base { absolute, relative };

struct entry_ref {
    entry_base base = entry_base::absolute;
    int value = 0;
    // The trail entry this names on an accepted touch of dot n.
    int resolve(int n) const { return base == entry_base::relative ? n + value : value; }
};

inline constexpr entry_ref at_entry(int k) { return {entry_base::absolute, k}; }
inline constexpr entry_ref n_plus(int offset) { return {entry_base::relative, offset}; }

struct script_step {
    step_kind kind = step_kind::alpha;
    entry_ref entry;
    int alpha = 0; // only for step_kind::alpha
};

inline constexpr script_step alpha(entry_ref e, int a) { return {step_kind::alpha, e, a}; }
inline constexpr script_step show(int k) { return {step_kind::show, at_entry(k), 0}; }
inline constexpr script_step lock(int k) { return {step_kind::lock, at_entry(k), 0}; }
inline constexpr script_step done(entry_ref e) { return {step_kind::done, e, 0}; }

// When a group runs on an accepted touch. no_trail groups replace the finish
// test and the trail, and the handling ends after them.
enum class script_phase { before_trail, after_trail, no_trail };

struct script_group {
    std::vector<int> dots; // the dot numbers N at which the group runs
    script_phase phase = script_phase::after_trail;
    std::vector<script_step> steps; // in the order they run
};

inline script_group before_trail(std::vector<int> dots, std::vector<script_step> steps)
{
    return {std::move(dots), script_phase::before_trail, std::move(steps)};
}
inline script_group after_trail(std::vector<int> dots, std::vector<script_step> steps)
{
    return {std::move(dots), script_phase::after_trail, std::move(steps)};
}
inline script_group no_trail(std::vector<int> dots, std::vector<script_step> steps)
{
    return {std::move(dots), script_phase::no_trail, std::move(steps)};
}

struct glyph_row {
    std::string_view class_name; // e.g. "english_1_init"
    std::string_view screen;     // e.g. "English_1"
    std::string_view controller; // e.g. "english_cmn"
    int final_dot = 0;           // F: its accepted touch schedules the completion
    std::vector<script_group> script;
};

}
