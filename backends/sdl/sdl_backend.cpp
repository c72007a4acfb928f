#include "backends/sdl/sdl_backend.h"

#include "backends/sdl/audio.h"
#include "backends/sdl/page_prefault.h"
#include "backends/sdl/png_file.h"
#include "backends/sdl/sdl_surface.h"
#include "backends/sdl/video_start_env.h"
#include "backends/sdl/window_manager.h"
#include "engine/text_safety.h"
#include "engine/world.h"
#include "look/damage.h"
#include "look/frame.h"
#include "look/hash_mix.h"
#include "look/pictures_cache.h"
#include "look/text.h"
#include "system/fonts/font_files.h"
#include "system/ads/ad_layer.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bram::sdl {

namespace {

constexpr int window_w = 1280;
constexpr int window_h = 800;

bool env_on(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

// What decides the pictures' pixels besides their keys: the program that
// paints them and the fonts it reads (the interface's, and the one glyph
// pictures fall back to).
std::uint64_t pictures_identity(const look::font_set& fonts)
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::uint64_t h = look::file_identity(ec ? std::filesystem::path() : program);
    h = look::mix_word(h, look::file_identity(fonts.latin_path()));
    h = look::mix_word(h, look::file_identity(fonts.tamil_path()));
    return look::mix_word(h, look::file_identity(text::debian_font_file(text::font_family::dejavu_sans)));
}

double seconds_now()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}

sdl_backend::sdl_backend(world& w, shell& around) : m_w(w), m_shell(around) {}

sdl_backend::~sdl_backend()
{
    m_frame.reset();
    m_surface.reset();
    m_fonts.reset();
    m_sound.reset();
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_sdl)
        SDL_Quit();
}

void sdl_backend::log(const std::string& line)
{
    m_w.log_line("desktop: " + line);
}

void sdl_backend::mark(const char* step)
{
    if (m_timing)
        std::fprintf(stderr, "frame_timing startup %s_ms=%.1f\n", step, (seconds_now() - m_opened_at) * 1000);
}

double sdl_backend::now() const
{
    return seconds_now();
}

void sdl_backend::open_url(const std::string& url)
{
    m_shell.open_url(
        url, [this](const std::string& s) { log(s); }, [this](const std::string& link, const std::string& why) { m_w.link_failed(link, why); });
}

bool sdl_backend::set_clipboard(const std::string& text)
{
    return m_shell.set_clipboard(text);
}

void sdl_backend::redraw_all()
{
    if (m_frame)
        m_frame->redraw_all();
}

bool sdl_backend::open(const backend_settings& settings)
{
    m_timing = env_on("BRAM_FRAME_TIMING");
#if defined(__GLIBC__)
    // Pictures and their painting buffers are large and short-lived: with a
    // fixed threshold they get pages of their own, which go back to the
    // system when the picture is dropped, instead of growing the heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    m_opened_at = seconds_now();
    // One input path: touches become mouse events, the mouse makes no touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // The software renderer's window surface without an OpenGL framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");

    // What OpenGL this machine has is remembered beside the preferences; when
    // it is not known yet a child finds out, before SDL starts in this process.
    const char* wanted_video = std::getenv("SDL_VIDEODRIVER");
    const bool no_gl_driver = wanted_video && (std::strcmp(wanted_video, "offscreen") == 0 || std::strcmp(wanted_video, "dummy") == 0);
    if (const char* injected = std::getenv("BRAM_GL_RENDERER")) {
        m_known_gl = gl_probe{"", injected};
    } else if (settings.renderer == renderer_mode::automatic && !no_gl_driver && !settings.probe_file.empty()) {
        m_probe_file = settings.probe_file;
        m_known_gl = read_gl_probe(m_probe_file);
        if (!m_known_gl && !m_prober.start(m_probe_file))
            log("cannot start the OpenGL probe; drawing in software");
    }

    // The fonts, and the pictures painted at the last start, are read while SDL opens the window.
    m_fonts = std::make_unique<look::font_set>(look::font_paths::standard(), [this](const std::string& s) { log(s); });
    if (!settings.picture_cache_file.empty()) {
        m_picture_cache = std::make_unique<look::picture_file_cache>(settings.picture_cache_file, pictures_identity(*m_fonts),
                                                                     [this](const std::string& s) { log(s); });
        try {
            m_picture_read = std::async(std::launch::async, &look::picture_file_cache::read, m_picture_cache->file(),
                                        m_picture_cache->identity());
        } catch (const std::system_error&) {
            // No thread to spare: the file is read now.
            m_picture_cache->load();
        }
    }

    const bool started = [] {
        video_start_env lean;
        return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }();
    if (!started) {
        std::fprintf(stderr,
            "brambleton: cannot open a window: %s\n"
            "  Run with --headless to run without a window, or set SDL_VIDEODRIVER=offscreen.\n",
            SDL_GetError());
        return false;
    }
    m_sdl = true;
    const char* video = SDL_GetCurrentVideoDriver();
    const bool offscreen = video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0);
    m_native_wait = !offscreen;

    const renderer_decision choice = choose_renderer(offscreen, settings.renderer);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (choice.accelerated)
        flags |= SDL_WINDOW_OPENGL; // so that the GL renderer does not make the window anew
    // The settings give the window's size; full screen takes the screen's.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int w = settings.width > 0 ? settings.width : window_w, h = settings.height > 0 ? settings.height : window_h;
    if (!settings.windowed) {
        // Without a window manager nobody answers a full-screen request (and
        // SDL waits a tenth of a second for the answer): a borderless window
        // made at the screen's size fills it at once.
        const bool bare_x = video && std::strcmp(video, "x11") == 0 && x11_window_manager() == window_manager::absent;
        flags |= bare_x ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (bare_x)
            log("no window manager on this X display: a borderless window over the whole screen");
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) {
            x = screen.x;
            y = screen.y;
            w = screen.w;
            h = screen.h;
        }
    }
    m_window = SDL_CreateWindow("Brambleton", x, y, w, h, flags);
    if (!m_window) {
        std::fprintf(stderr, "brambleton: cannot open a window: %s\n  Run with --headless to run without a window.\n",
            SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, 320, 240);
    if (choice.accelerated) {
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!m_renderer)
            log(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    }
    if (!m_renderer)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        std::fprintf(stderr, "brambleton: cannot draw in the window: %s\n  Run with --headless to run without a window.\n",
            SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    // The software renderer reports vsync it does not do; frames are paced by the loop either way.
    m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (m_software)
        if (SDL_Surface* surface = SDL_GetWindowSurface(m_window); surface && surface->pixels)
            m_surface_ready = prefault_pages(surface->pixels, static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h));
    log(std::string("window on '") + (video ? video : "?") + "', drawing with '" + (info.name ? info.name : "?") + "'" +
        (m_vsync ? " with vsync" : "") + "; " + choice.reason);
    if (m_timing)
        std::fprintf(stderr, "frame_timing renderer=%s video=%s\n", info.name ? info.name : "?", video ? video : "?");

    mark("window");
    // The sound device opens after the first frame is up: finding it can take a while.
    m_sound = std::make_unique<sound_player>([this](const std::string& s) { log(s); });

    m_surface = std::make_unique<sdl_surface>(m_renderer);
    m_frame = std::make_unique<look::frame_composer>(*m_surface, *m_fonts, [this](const std::string& s) { log(s); });
    m_frame->draw_in_part(!env_on("BRAM_FULL_REDRAW"));
    m_frame->scene().set_progress_grid(settings.progress);
    m_frame->scene().use_layer(!env_on("BRAM_NO_LAYER"));
    if (m_picture_cache)
        m_frame->scene().keep_pictures_in(m_picture_cache.get());
    mark("fonts");

    update_geometry();
    return true;
}

result<look::picture_file_cache::pictures> sdl_backend::take_picture_read()
{
    try {
        return m_picture_read.get();
    } catch (const std::exception& e) {
        return fail(std::string("cannot be read: ") + e.what());
    }
}

renderer_decision sdl_backend::choose_renderer(bool offscreen, renderer_mode mode)
{
    const char* video = SDL_GetCurrentVideoDriver();
    if (offscreen)
        return {false, std::string("software: the '") + (video ? video : "?") + "' video driver has no OpenGL"};
    std::optional<gl_probe> known = m_known_gl;
    if (known && !known->video_driver.empty() && known->video_driver != (video ? video : "")) {
        // Found out under another video driver: not this one's answer; the next start asks again.
        known.reset();
        std::error_code ec;
        std::filesystem::remove(m_probe_file, ec);
    }
    return decide_renderer(mode, known);
}

void sdl_backend::collect_probe()
{
    if (!m_prober.running())
        return;
    if (auto p = m_prober.poll()) {
        auto later = decide_renderer(renderer_mode::automatic, *p);
        log("OpenGL here: '" + (p->gl_renderer.empty() ? std::string("none") : p->gl_renderer) + "'; later starts draw " +
            (later.accelerated ? "accelerated" : "in software"));
    }
}

void sdl_backend::update_geometry()
{
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    if (SDL_GetRendererOutputSize(m_renderer, &dw, &dh) != 0 || dw <= 0 || dh <= 0) {
        dw = ww;
        dh = wh;
    }
    m_input.set_geometry(ww, wh, dw, dh);
    if (dw != m_drawable_w || dh != m_drawable_h) {
        // Pictures are painted at their pixel size; a new height means new pictures.
        if (dh != m_drawable_h && m_frame)
            m_frame->scene().forget_pictures();
        m_drawable_w = dw;
        m_drawable_h = dh;
        m_w.set_viewport(static_cast<float>(dw), static_cast<float>(dh));
    }
    redraw_all();
}

void sdl_backend::handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            update_geometry();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            redraw_all();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!m_scripted)
                m_input.release();
            break;
        default:
            break;
        }
        return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        m_frame->scene().forget_pictures();
        redraw_all();
        return;
    case SDL_KEYDOWN:
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
            bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            update_geometry();
            return;
        }
        break;
    default:
        break;
    }
    // A script drives the finger and the back key alone.
    if (!m_scripted)
        m_input.feed(e);
}

void sdl_backend::poll(bool scripted)
{
    m_scripted = scripted;
    SDL_Event e;
    while (!m_quit && SDL_PollEvent(&e))
        handle(e);
}

void sdl_backend::started(world&)
{
    mark("screen");
}

std::optional<ad_panel_view> sdl_backend::ad_panel(const world& w) const
{
    if (!m_ads)
        return std::nullopt;
    const vec2 size = w.view().viewport();
    return m_ads->panel(size.x, size.y);
}

frame_input sdl_backend::route_input(const world& w, frame_input in)
{
    m_step_started = seconds_now(); // the world's step follows
    return m_ads ? m_ad_router.route(std::move(in), m_ads, w) : in;
}

void sdl_backend::after_step(world& w)
{
    // The world's step is the logic; what follows it (the sounds it started,
    // which parts of the window it changed) belongs to the frame's drawing.
    const double stepped = seconds_now();
    m_step_ms = (stepped - m_step_started) * 1000;
    m_sound->sync(w);
    m_frame->after_step(w, ad_panel(w).has_value());
    m_follow_ms = (seconds_now() - stepped) * 1000;
}

bool sdl_backend::animating(const world& w) const
{
    return m_frame->animating(w);
}

bool sdl_backend::only_pulse(const world& w) const
{
    return m_frame->only_pulse(w);
}

double sdl_backend::until_pulse_step(double time) const
{
    return m_frame->scene().pulse().until_next_step(time);
}

bool sdl_backend::needs_present() const
{
    return m_frame->needs_present();
}

void sdl_backend::present(const world& w)
{
    // Without a file to write, drawing cannot fail.
    static_cast<void>(draw_and_present(w, nullptr));
    m_shell.presented();
}

result<void> sdl_backend::save_png(const std::string& file)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m_drawable_w) * static_cast<std::size_t>(m_drawable_h) * 4);
    if (pixels.empty() ||
        SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), m_drawable_w * 4) != 0)
        return fail("cannot write screenshot '" + printable(file) + "': " + SDL_GetError());
    return sdl::write_png(pixels, m_drawable_w, m_drawable_h, m_drawable_w * 4, "screenshot", file);
}

result<void> sdl_backend::capture(world& w, const std::string& file)
{
    return draw_and_present(w, file.c_str());
}

result<void> sdl_backend::draw_and_present(const world& w, const char* capture_file)
{
    if (m_surface_ready.valid())
        m_surface_ready.wait();
    const std::optional<ad_panel_view> panel = ad_panel(w);
    // The window may have changed size without its event having reached the
    // renderer yet (a full-screen switch): draw to the whole of what is there now.
    int dw = 0, dh = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &dw, &dh) == 0 && (dw != m_drawable_w || dh != m_drawable_h))
        update_geometry();
    SDL_RenderSetViewport(m_renderer, nullptr);
    double t0 = seconds_now();
    if (m_picture_read.valid())
        m_picture_cache->offer(take_picture_read());
    // Only the software renderer keeps the last frame's pixels to draw over;
    // after an accelerated present the back buffer is undefined.
    const look::frame_composer::drawn drawn = m_frame->draw(w, panel.has_value(), capture_file != nullptr, m_software);
    const bool full = drawn.full;
#if defined(__GLIBC__)
    // The pictures of the screen left are gone: their pages go back to the system.
    if (m_frame->released_pictures())
        malloc_trim(0);
#endif
    std::vector<SDL_Rect> areas;
    for (const look::pixel_rect& r : drawn.areas)
        areas.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    if (panel)
        m_frame->scene().draw_ad_panel(panel->layout, panel->unit);
    // The renderer queues its calls: drawing is done once they have run.
    SDL_RenderFlush(m_renderer);
    double t1 = seconds_now();
    // Read back before presenting: after a present the back buffer's content is undefined.
    result<void> saved;
    if (capture_file)
        saved = save_png(capture_file);
    if (full) {
        SDL_RenderPresent(m_renderer);
    } else if (!areas.empty()) {
        // The software renderer draws into the window's own surface: hand over the changed parts only.
        SDL_UpdateWindowSurfaceRects(m_window, areas.data(), static_cast<int>(areas.size()));
    }
    double t2 = seconds_now();
    if (m_timing) {
        if (m_first_present) {
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::system_clock::now().time_since_epoch()).count();
            std::fprintf(stderr, "frame_timing first_present_epoch_ns=%lld\n", static_cast<long long>(ns));
        }
        long long area = 0;
        for (const auto& a : areas)
            area += static_cast<long long>(a.w) * a.h;
        std::fprintf(stderr, "frame_timing frame=%ld size=%dx%d draw_ms=%.3f present_ms=%.3f step_ms=%.3f drawn=%.1f%%\n",
            w.frame(), m_drawable_w, m_drawable_h, m_follow_ms + (t1 - t0) * 1000, (t2 - t1) * 1000, m_step_ms,
            full ? 100.0 : 100.0 * static_cast<double>(area) / std::max(1, m_drawable_w * m_drawable_h));
    }
    m_first_present = false;
    return saved;
}

void sdl_backend::end_pass(world& w)
{
    if (!m_first_present)
        m_prober.release();
    if (!m_first_present && m_picture_cache) {
        if (result<void> kept = m_picture_cache->first_frame_done(); !kept)
            log(kept.message());
        m_frame->scene().keep_pictures_in(nullptr);
        m_picture_cache.reset();
#if defined(__GLIBC__)
        // The file's bytes and the copies written to it are gone: their pages go back to the system.
        malloc_trim(0);
#endif
    }
    collect_probe();
    if (!m_sound_opened) {
        m_sound_opened = true;
        m_sound->open();
        m_sound->sync(w);
        mark("sound");
    }
    m_shell.pass_ended();
}

void sdl_backend::wait(double seconds, wait_reason why)
{
    if (!m_shell.may_wait())
        return;
    if (why == wait_reason::pace) {
        SDL_Delay(static_cast<Uint32>(seconds * 1000));
        return;
    }
    SDL_Event e;
    if (m_native_wait) {
        if (SDL_WaitEventTimeout(&e, static_cast<int>(seconds * 1000)))
            handle(e);
    } else {
        // Drivers without a way to wait are looked at a few times a second while idle.
        SDL_Delay(static_cast<Uint32>((why == wait_reason::idle ? std::min(seconds, 0.02) : seconds) * 1000));
    }
}

}
