#pragma once
// Checks a loaded glyph screen against what its row expects: the trail
// holds dots 1 to F in order, named "prefix_N"; dot 1 is authored done and
// lit; the first preview stops at the first stroke end; exactly the
// expected entries start inactive.
#include "glyphs/expectations.h"

#include <string>
#include <vector>

namespace bram {
class world;
}

namespace bram::content {

// Every breach found, each naming the screen; empty when the screen fits.
std::vector<std::string> check_glyph_screen(const world& w, const glyph_row& row, const glyph_expectations& e);

}
