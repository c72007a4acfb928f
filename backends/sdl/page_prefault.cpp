/*
 * Asks the kernel, on a background thread, to back a memory range with pages before its first
 * write; otherwise an empty future comes back.
 */
#include "backends/sdl/page_prefault.h"

#include <cstdint>
#include <system_error>
#include <sys/mman.h>
#include <unistd.h>

namespace bram::sdl {

std::future<void> prefault_pages(void* memory, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t start = from / page * page;
    // The start is rounded down to a page and the length grows to match: with 4096-byte pages, 100
    // bytes at 5000 become 1004 bytes at 4096.
    const std::size_t length = from + bytes - start;
    if (!memory || bytes == 0 || page == 0)
        return {};
    try {
        // Older kernels answer EINVAL: the pages then come as they are written.
        return std::async(std::launch::async, [start, length] {
            static_cast<void>(madvise(reinterpret_cast<void*>(start), length, MADV_POPULATE_WRITE));
        });
    } catch (const std::system_error&) {
        return {};
    }
#else
    static_cast<void>(memory);
    static_cast<void>(bytes);
    return {};
#endif
}

}
