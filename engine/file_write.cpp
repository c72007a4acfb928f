/*
 * Writes a byte string to a file and turns the first error of the open, write, flush or close into
 * one failure message.
 */
#include "engine/file_write.h"

#include "engine/text_safety.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bram {

result<void> write_whole_file(std::string_view what, const std::string& path, std::string_view bytes)
{
    auto failed = [&](int error) {
        return fail("cannot write " + std::string(what) + " '" + printable(path) + "': " + std::strerror(error));
    };
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return failed(errno);
    // Cleared so that an old value is never reported; if a failing call leaves it at 0, the
    // message falls back to EIO.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    int error = written ? 0 : errno;
    // The close may write what the stream still holds: its failure is the write's.
    const bool closed = std::fclose(out) == 0;
    if (!closed && error == 0)
        error = errno;
    if (written && closed)
        return {};
    return failed(error != 0 ? error : EIO);
}

}
