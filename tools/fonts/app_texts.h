#pragma once
// Every text the app may draw, for the fonts cut down for the browser: the
// lines the content's screens and the sources give (scripts/web/font_text.py
// lists them), the texts the app puts together at run time (the 216 combined
// Tamil letters, the parental gate's sentences) and every family's glyph texts.
#include <istream>
#include <string>
#include <vector>

namespace bram::fonts {

// The lines of the stream, without empty ones, then the app's own texts;
// each text once, in order of first appearance.
std::vector<std::string> app_texts(std::istream& lines);

}
