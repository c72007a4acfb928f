#pragma once
// Automation scripts: one command a line, driving the app as a finger and
// the back key would. A word starting with '#' begins a comment to the end of
// the line; blank lines are skipped, and so is a leading byte-order mark.
//   down X Y | move X Y | up      pointer, world units; each advances one frame
//   tap X Y                       down in one frame, up in the next
//   press ENTITY_PATH             a click on that button: down and up inside it
//   back                          the back key in the next frame
//   frames N | wait SECONDS       let frames pass at the fixed step
//   dump FILE | screenshot FILE   write the state / the frame now
#include "engine/result.h"

#include <optional>
#include <string>
#include <vector>

namespace bram {

enum class script_op { down, move, up, tap, press, back, frames, wait, dump, screenshot };

struct script_command {
    script_op op = script_op::frames;
    float x = 0;
    float y = 0;
    long count = 0;     // frames
    double seconds = 0; // wait
    std::string text;   // press path, dump file
    int line = 0;
};

// The commands, or a failure "FILE:LINE: what is wrong" with control bytes escaped.
result<std::vector<script_command>> parse_script(const std::string& text, const std::string& file_label);

}
