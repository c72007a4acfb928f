/*
 * Picks SDL's software or accelerated renderer from the machine's OpenGL renderer string, and can
 * learn that string in a forked child. start() leaves the child blocked on one pipe until
 * release() closes the parent's end; the child then probes, saves the result to a file and sends
 * the same text down a second pipe, which poll() drains without blocking. format_probe and
 * parse_probe define the text for both routes, so they must change together. decide_renderer does
 * no probing itself and works only from the result it is handed.
 */
#include "backends/sdl/renderer_choice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bram::sdl {

namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Parses "video=...\ngl=...\n"; nothing unless both lines are there.
std::optional<gl_probe> parse_probe(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    gl_probe p;
    // Presence is tracked apart from the values, since an empty value is a valid answer:
    // "video=x11\ngl=\n" parses to a probe with no OpenGL, while "video=x11\n" alone gives
    // nothing.
    bool video = false, gl = false;
    while (std::getline(in, line)) {
        if (line.rfind("video=", 0) == 0) {
            p.video_driver = line.substr(6);
            video = true;
        } else if (line.rfind("gl=", 0) == 0) {
            p.gl_renderer = line.substr(3);
            gl = true;
        }
    }
    if (!video || !gl)
        return std::nullopt;
    return p;
}

std::string format_probe(const gl_probe& p)
{
    // A newline inside a value would end its line early and the rest would be lost or read as
    // another field, so "A\nB" is stored as "A B".
    auto one_line = [](std::string s) {
        std::replace(s.begin(), s.end(), '\n', ' ');
        return s;
    };
    return "video=" + one_line(p.video_driver) + "\ngl=" + one_line(p.gl_renderer) + "\n";
}

using get_string_fn = const unsigned char* (*)(unsigned int);
constexpr unsigned int gl_renderer_enum = 0x1F01;

// In the child: once the parent's first frame is up (or the parent is gone),
// a hidden OpenGL window, its renderer string to the file and the pipe, exit.
[[noreturn]] void probe_child(int fd, int go, const std::filesystem::path& memory)
{
    // Loading OpenGL takes a few hundred milliseconds of a core and much memory:
    // never at the cost of the first frame, nor of the frames after it.
    static_cast<void>(::setpriority(PRIO_PROCESS, 0, 19));
    char byte = 0;
    // No byte is ever sent: read returns 0 once the last write end is closed, by release() or by
    // the parent's exit. Only an interrupted read is retried.
    while (::read(go, &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(go);
    // Nothing of the parent's output is held open, or whoever reads it would wait for this process.
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    // If the parent has closed its read end, write now returns an error that ends the loop below,
    // instead of a signal killing the child.
    std::signal(SIGPIPE, SIG_IGN);
    std::string out;
    // When SDL itself fails to start, nothing is saved or sent, so a later start can probe again.
    // A failed window or context still yields a probe with an empty renderer, and that is
    // remembered.
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        const char* video = SDL_GetCurrentVideoDriver();
        gl_probe p{video ? video : "", ""};
        if (SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)) {
            if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
                auto get = reinterpret_cast<get_string_fn>(SDL_GL_GetProcAddress("glGetString"));
                // glGetString needs the current context and its string belongs to OpenGL, so it is
                // copied before the context is deleted.
                if (const unsigned char* s = get ? get(gl_renderer_enum) : nullptr)
                    p.gl_renderer = reinterpret_cast<const char*>(s);
                SDL_GL_DeleteContext(c);
            }
            SDL_DestroyWindow(w);
        }
        out = format_probe(p);
        if (!memory.empty() && std::filesystem::is_directory(memory.parent_path()))
            write_gl_probe(memory, p);
    }
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
}

}

bool is_software_gl(std::string_view gl_renderer)
{
    const std::string s = lower(gl_renderer);
    // The names must be lower case to match the lowered string; a substring is enough, so
    // "llvmpipe (LLVM 15, 256 bits)" counts as software.
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic",
             "apple software renderer", "microsoft basic render"})
        if (s.find(name) != std::string::npos)
            return true;
    return false;
}

renderer_decision decide_renderer(renderer_mode mode, const std::optional<gl_probe>& known)
{
    switch (mode) {
    case renderer_mode::software:
        return {false, "software chosen with --renderer"};
    case renderer_mode::accelerated:
        return {true, "accelerated chosen with --renderer"};
    case renderer_mode::automatic:
        break;
    }
    if (!known)
        return {false, "software until this machine's OpenGL is known"};
    // Tested before is_software_gl, which returns false for an empty string and would lead to the
    // accelerated choice.
    if (known->gl_renderer.empty())
        return {false, "software: OpenGL is not available here"};
    if (is_software_gl(known->gl_renderer))
        return {false, "software: OpenGL here is the software rasteriser '" + known->gl_renderer + "'"};
    return {true, "accelerated: OpenGL here runs on '" + known->gl_renderer + "'"};
}

std::optional<gl_probe> read_gl_probe(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return parse_probe(s.str());
}

bool write_gl_probe(const std::filesystem::path& file, const gl_probe& p)
{
    std::error_code ec;
    // Written aside and renamed, so a reader never sees half a file.
    std::filesystem::path tmp = file;
    // The process id keeps two instances from writing the same temporary file, and staying in the
    // target's directory lets the rename replace it in one step.
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out << format_probe(p)))
            return false;
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec)
        std::filesystem::remove(tmp, ec);
    return !ec;
}

void gl_prober::release()
{
    // Repeated calls are harmless: after the first, -1 stops a second close from hitting a
    // descriptor number that has since been reused.
    if (m_go >= 0) {
        ::close(m_go);
        m_go = -1;
    }
}

gl_prober::~gl_prober()
{
    release();
    // A child still at work finishes by itself and remembers its answer.
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_pid > 0)
        ::waitpid(m_pid, nullptr, WNOHANG);
}

bool gl_prober::start(const std::filesystem::path& memory)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    int go[2];
    if (::pipe(go) != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {fds[0], fds[1], go[0], go[1]})
            ::close(fd);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        ::close(go[1]);
        // Never returns, so everything below runs in the parent alone. The child has just dropped
        // its own copy of the go pipe's write end; holding it would keep its wait from ever
        // ending.
        probe_child(fds[1], go[0], memory);
    }
    ::close(fds[1]);
    ::close(go[0]);
    m_go = go[1];
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_fd = fds[0];
    return true;
}

std::optional<gl_probe> gl_prober::poll()
{
    if (m_fd < 0)
        return std::nullopt;
    char buf[512];
    for (;;) {
        ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            // Text gathers in m_read across calls, so an answer arriving in pieces is parsed only
            // when complete.
            m_read.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return std::nullopt;
        break; // end of file: the child is done
    }
    ::close(m_fd);
    // From here running() is false and later polls return nothing, so the answer is handed out
    // once.
    m_fd = -1;
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    auto p = parse_probe(m_read);
    if (!p) // the child died before answering: no OpenGL to be had
        p = gl_probe{"", ""};
    return p;
}

}
