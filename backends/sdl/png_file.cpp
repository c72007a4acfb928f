/*
 * The writers form a chain: a progress report is painted to a canvas, a canvas is turned into RGBA
 * bytes, and those are encoded and written.
 */
#include "backends/sdl/png_file.h"

#include "engine/file_write.h"
#include "engine/text_safety.h"
#include "system/png/png_encode.h"

namespace bram::sdl {

result<void> write_png(std::span<const std::uint8_t> rgba, int width, int height, int stride, std::string_view what,
                       const std::string& file)
{
    const std::vector<std::uint8_t> png = encode_png(rgba, width, height, stride);
    // An empty encoding means failure; returning here leaves a file already at that path
    // untouched.
    if (png.empty())
        return fail("cannot write " + std::string(what) + " '" + printable(file) + "': cannot encode a " +
                    std::to_string(width) + "x" + std::to_string(height) + " picture");
    return write_whole_file(what, file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

result<void> write_png(const look::canvas& c, std::string_view what, const std::string& file)
{
    // The span passed on only views this vector, so it has to live until the call returns. Rows
    // are packed: a width of 1200 gives a stride of 4800.
    const std::vector<std::uint8_t> pixels = c.pixels();
    return write_png(pixels, c.width(), c.height(), c.width() * 4, what, file);
}

result<void> write_progress_png(const std::vector<completion>& record, std::int64_t now, const look::progress_grid& grid,
                                const std::string& file, look::text_source& text, const interface_texts* texts)
{
    return write_png(look::paint_progress(record, now, grid, 1200, 900, text, texts), "progress report", file);
}

}
