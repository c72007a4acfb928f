#pragma once
// Which SDL renderer a window draws with (--renderer); auto picks by what
// the machine's OpenGL is. No SDL here: the options know it in every build.

namespace bram {

enum class renderer_mode { automatic, software, accelerated };

}
