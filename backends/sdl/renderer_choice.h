#pragma once
// Which SDL renderer a window draws with. OpenGL that is only a software
// rasteriser is slower than SDL's own software renderer and keeps a large GL
// stack and its worker threads in the process, so "auto" draws in software
// there and keeps OpenGL for a real GPU. What the machine's OpenGL is, is
// found out in a short-lived child process and remembered in a small file,
// so the app itself never loads OpenGL to find out.
#include "backends/sdl/renderer_mode.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bram::sdl {

// Whether an OpenGL renderer string names a software rasteriser.
bool is_software_gl(std::string_view gl_renderer);

// What is known of the machine's OpenGL: its renderer string, for one video driver.
struct gl_probe {
    std::string video_driver;
    std::string gl_renderer; // empty: no OpenGL context could be made
};

struct renderer_decision {
    bool accelerated = false;
    std::string reason; // for the log
};

// The choice for the mode and what is known (nothing: not probed yet).
renderer_decision decide_renderer(renderer_mode mode, const std::optional<gl_probe>& known);

// The remembered probe in `file`; nothing when the file is missing or unreadable.
std::optional<gl_probe> read_gl_probe(const std::filesystem::path& file);
bool write_gl_probe(const std::filesystem::path& file, const gl_probe& p);

// Asks a child process (forked before SDL starts in this one) what OpenGL
// renderer a hidden window gets. The child writes the answer to `memory`
// itself, so it is remembered even when this process has ended first, and
// hands it back here too; the answer is collected without waiting.
class gl_prober {
public:
    gl_prober() = default;
    ~gl_prober();
    gl_prober(const gl_prober&) = delete;
    gl_prober& operator=(const gl_prober&) = delete;

    // Starts the child, which waits at the lowest priority until released
    // (or this process ends); false when it cannot be started.
    bool start(const std::filesystem::path& memory);
    // Lets the child go on: called once the first frame is on the screen.
    void release();
    bool running() const { return m_fd >= 0; }
    // The answer once the child has given it; nothing while it is still running.
    std::optional<gl_probe> poll();

private:
    int m_pid = -1;
    int m_fd = -1;
    int m_go = -1; // closed to let the child go on
    std::string m_read;
};

}
