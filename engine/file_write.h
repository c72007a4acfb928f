#pragma once
// Writing a whole file the app makes (a dump, a picture) with every write and
// the close checked, so that a full disk or a missing folder is a failure and
// never a truncated file that passes for a good one.
#include "engine/result.h"

#include <string>
#include <string_view>

namespace bram {

// Writes `bytes` to `path`, replacing what was there. The failure names what
// was written and where, e.g. "cannot write dump 'end.json': No space left on device".
result<void> write_whole_file(std::string_view what, const std::string& path, std::string_view bytes);

}
