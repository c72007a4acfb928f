#pragma once
// The neatness of a family's traces (engine/neatness_trend.h) as the picture
// of progress shows it: a small line and words. Plain C++: no SDL here.
#include "engine/completion_record.h"
#include "engine/interface_texts.h"
#include "engine/neatness_trend.h"
#include "look/canvas.h"
#include "look/progress_picture.h"
#include "look/text.h"

#include <string>
#include <vector>

namespace bram::look {

using bram::family_trend;
using bram::trend_direction;

// The trend of the completions of the given glyphs, in the order of their times.
family_trend trend_of(const std::vector<completion>& record, const std::vector<progress_glyph>& glyphs);

// What the parents' page says of a direction: "neater", "steady",
// "less neat", or "-" before there is anything to compare.
std::string trend_words(trend_direction d);

// Paints one family's trend into the box (pixels): the small line of the
// latest accuracies, neater higher up, and the words for the direction.
void paint_trend(canvas& c, text_source& text, const family_trend& t, point top_left, point size,
                 const interface_texts* texts = nullptr);

}
