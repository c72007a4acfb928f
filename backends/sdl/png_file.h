#pragma once
// Pictures written out as PNG files: encoded in memory, then written with
// every write and the close checked.
#include "engine/result.h"
#include "look/canvas.h"
#include "look/progress_picture.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bram::sdl {

// Writes RGBA pixels (`stride` bytes a row) as a PNG file; fails, naming
// `what` ("screenshot") and the file, when it cannot be encoded or written whole.
result<void> write_png(std::span<const std::uint8_t> rgba, int width, int height, int stride, std::string_view what,
                       const std::string& file);

// Writes the canvas as a PNG file, as above.
result<void> write_png(const look::canvas& c, std::string_view what, const std::string& file);

// Paints the picture of progress at 1200x900 and writes it as the PNG file of a progress report.
result<void> write_progress_png(const std::vector<completion>& record, std::int64_t now, const look::progress_grid& grid,
                                const std::string& file, look::text_source& text, const interface_texts* texts = nullptr);

}
