#pragma once
// Pictures painted by the look written out as PNG files, through SDL_image.
#include "look/canvas.h"
#include "look/progress_picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bram::sdl {

// Writes the canvas as a PNG file; false when it cannot be written.
bool write_png(const look::canvas& c, const std::string& file);

// Paints the picture of progress at 1200x900 and writes it as a PNG file; false when it cannot be written.
bool write_progress_png(const std::vector<completion>& record, std::int64_t now, const look::progress_grid& grid,
                        const std::string& file, look::text_source& text);

}
