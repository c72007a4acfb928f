#include "backends/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace bram::sdl {

bool write_png(const look::canvas& c, const std::string& file)
{
    std::vector<std::uint8_t> pixels = c.pixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), c.width(), c.height(), 32, c.width() * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return false;
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool write_progress_png(const std::vector<completion>& record, std::int64_t now, const look::progress_grid& grid,
                        const std::string& file, look::text_source& text)
{
    return write_png(look::paint_progress(record, now, grid, 1200, 900, text), file);
}

}
