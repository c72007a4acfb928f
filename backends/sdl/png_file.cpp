#include "backends/sdl/png_file.h"

#include "engine/file_write.h"
#include "engine/text_safety.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace bram::sdl {

namespace {

// An SDL_RWops that keeps what is written in memory, so that the file itself
// is written by write_whole_file, which checks every write and the close.
struct memory_out {
    std::vector<std::uint8_t> bytes;
    std::size_t at = 0;
};

memory_out& out_of(SDL_RWops* rw)
{
    return *static_cast<memory_out*>(rw->hidden.unknown.data1);
}

Sint64 memory_size(SDL_RWops* rw)
{
    return static_cast<Sint64>(out_of(rw).bytes.size());
}

Sint64 memory_seek(SDL_RWops* rw, Sint64 offset, int whence)
{
    memory_out& out = out_of(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0
        : whence == RW_SEEK_CUR              ? static_cast<Sint64>(out.at)
                                             : static_cast<Sint64>(out.bytes.size());
    if (offset < -base)
        return SDL_SetError("seek before the start of a PNG in memory");
    out.at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(out.at);
}

std::size_t memory_read(SDL_RWops*, void*, std::size_t, std::size_t)
{
    return 0;
}

std::size_t memory_write(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count)
{
    memory_out& out = out_of(rw);
    const std::size_t n = size * count;
    if (out.at + n > out.bytes.size())
        out.bytes.resize(out.at + n);
    if (n > 0)
        std::memcpy(out.bytes.data() + out.at, data, n);
    out.at += n;
    return count;
}

int memory_close(SDL_RWops*)
{
    return 0;
}

}

result<void> save_png(SDL_Surface* s, std::string_view what, const std::string& file)
{
    memory_out out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw)
        return fail("cannot write " + std::string(what) + " '" + printable(file) + "': " + SDL_GetError());
    rw->size = memory_size;
    rw->seek = memory_seek;
    rw->read = memory_read;
    rw->write = memory_write;
    rw->close = memory_close;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    const bool encoded = IMG_SavePNG_RW(s, rw, 0) == 0;
    SDL_FreeRW(rw);
    if (!encoded)
        return fail("cannot write " + std::string(what) + " '" + printable(file) + "': " + IMG_GetError());
    return write_whole_file(what, file,
                            std::string_view(reinterpret_cast<const char*>(out.bytes.data()), out.bytes.size()));
}

result<void> write_png(const look::canvas& c, std::string_view what, const std::string& file)
{
    std::vector<std::uint8_t> pixels = c.pixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), c.width(), c.height(), 32, c.width() * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return fail("cannot write " + std::string(what) + " '" + printable(file) + "': " + SDL_GetError());
    result<void> saved = save_png(s, what, file);
    SDL_FreeSurface(s);
    return saved;
}

result<void> write_progress_png(const std::vector<completion>& record, std::int64_t now, const look::progress_grid& grid,
                                const std::string& file, look::text_source& text, const interface_texts* texts)
{
    return write_png(look::paint_progress(record, now, grid, 1200, 900, text, texts), "progress report", file);
}

}
