#pragma once
// The rule for the stars a glyph screen shows beside its glyph (the entity
// 'Glyph/Stars'), checked on a state dump at the dump's screen shape: the
// place laid out for them (whether or not any are earned yet) lies inside the
// view, clear of the glyph area and of every button, and their gold, as its
// tint darkens it, stands at least 3:1 against the background behind them.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bram::content {

inline constexpr double least_star_contrast = 3.0;

// Every breach, one line each; nothing on a screen without stars.
std::vector<std::string> check_stars(const nlohmann::json& dump);

}
