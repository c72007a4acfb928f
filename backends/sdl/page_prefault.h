#pragma once
// A fresh window surface's pages are given memory the first time each is
// written, which makes the first frame drawn into it several times slower than
// the next. This asks the kernel for them at once, on a thread of its own,
// while the app gets its first frame ready; where the kernel cannot, nothing
// happens and the frame pays as before.
#include <cstddef>
#include <future>

namespace bram::sdl {

// The pages of the `bytes` at `memory`, made ready on another thread; wait on the result before the first write.
std::future<void> prefault_pages(void* memory, std::size_t bytes);

}
