#include "app/run_desktop.h"

#include "app/application.h"
#include "app/script_player.h"
#include "platform/ads/desktop_ad_sdk.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/share/desktop_share_bridge.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/damage.h"
#include "platform/sdl/desktop_input.h"
#include "platform/sdl/effects.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/text.h"
#include "platform/sdl/window_manager.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace bram {

namespace {

constexpr double frame_seconds = 1.0 / 60.0;
constexpr int window_w = 1280;
constexpr int window_h = 800;

bool env_on(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

double now_seconds()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Everything one desktop run holds, released in the right order.
class desktop final : public host {
public:
    explicit desktop(application& app) : m_app(app), m_w(app.w()) {}
    ~desktop();

    // Opens the window, renderer, sound and fonts. False (with a message) when there is no window to be had.
    bool open();
    int run(std::vector<script_command> script);

    void open_url(const std::string& url) override
    {
        if (SDL_OpenURL(url.c_str()) == 0)
            log("handed over '" + url + "' to the system");
        else
            log("could not hand over '" + url + "': " + SDL_GetError());
    }
    bool set_clipboard(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }

private:
    void log(const std::string& line) { m_w.log_line("desktop: " + line); }
    // With frame timing on, how long start-up took up to this step.
    void mark(const char* step)
    {
        if (m_timing)
            std::fprintf(stderr, "frame_timing startup %s_ms=%.1f\n", step, (now_seconds() - m_opened_at) * 1000);
    }
    // Which renderer to draw with, from the option and what is known of the machine's OpenGL.
    sdl::renderer_decision choose_renderer(bool offscreen);
    void collect_probe();
    void update_geometry();
    void handle(const SDL_Event& e);
    // One fixed step of the world with its sound and effects.
    void step(const frame_input& raw);
    // While the ad panel shows, touches go to it instead of the app.
    frame_input route_to_panel(frame_input in);
    // The whole window is to be drawn next.
    void redraw_all()
    {
        m_damage.invalidate();
        m_dirty = true;
    }
    void draw_and_present(const char* capture_file = nullptr);
    bool save_png(const std::string& file);
    void wait_idle();
    // Only the way ahead pulses: nothing needs a frame before the pulse's next step.
    bool only_pulsing() const;
    // Sleeps until that step is due, or something happens, and runs the frames of world time that passed meanwhile.
    void sleep_until_pulse();
    void pace();
    bool busy() const;
    int finish(bool dump_failed);

    application& m_app;
    world& m_w;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_sdl = false;
    bool m_vsync = false;
    bool m_native_wait = true;
    bool m_timing = false;
    bool m_software = false;
    std::filesystem::path m_probe_file;
    std::optional<sdl::gl_probe> m_known_gl;
    sdl::gl_prober m_prober;
    std::unique_ptr<sdl::sound_player> m_sound;
    std::unique_ptr<sdl::font_set> m_fonts;
    std::unique_ptr<sdl::scene_renderer> m_scene;
    sdl::particle_system m_fx;
    sdl::effect_watch m_effects;
    sdl::input_collector m_input;

    bool m_quit = false;
    bool m_dirty = true;
    bool m_scripted = false;
    int m_settle = 0;
    sdl::damage_tracker m_damage;
    // Off: every presented frame is drawn whole (to compare with the partial redraw).
    bool m_partial = true;
    // On: a script's frames follow each other as fast as they are made (for measuring).
    bool m_unpaced = false;
    double m_step_ms = 0;
    int m_drawable_w = 0;
    int m_drawable_h = 0;
    double m_deadline = 0;
    double m_opened_at = 0;
    bool m_sound_opened = false;
    bool m_first_present = true;
    bool m_panel_shown = false;
    bool m_panel_press = false;
    double m_ads_busy_until = -1;
};

desktop::~desktop()
{
    m_scene.reset();
    m_fonts.reset();
    m_sound.reset();
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_w.set_host(nullptr);
    if (desktop_share_bridge* share = m_app.desktop_share())
        share->set_host(nullptr);
    if (m_sdl) {
        IMG_Quit();
        SDL_Quit();
    }
}

bool desktop::open()
{
    m_timing = env_on("BRAM_FRAME_TIMING");
#if defined(__GLIBC__)
    // Pictures and their painting buffers are large and short-lived: with a
    // fixed threshold they get pages of their own, which go back to the
    // system when the picture is dropped, instead of growing the heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    m_partial = !env_on("BRAM_FULL_REDRAW");
    m_unpaced = env_on("BRAM_NO_PACING");
    m_opened_at = now_seconds();
    // One input path: touches become mouse events, the mouse makes no touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // The software renderer's window surface without an OpenGL framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");

    // What OpenGL this machine has is remembered beside the preferences; when
    // it is not known yet a child finds out, before SDL starts in this process.
    const auto& o = m_app.options();
    const char* wanted_video = std::getenv("SDL_VIDEODRIVER");
    const bool no_gl_driver = wanted_video && (std::strcmp(wanted_video, "offscreen") == 0 || std::strcmp(wanted_video, "dummy") == 0);
    if (const char* injected = std::getenv("BRAM_GL_RENDERER")) {
        m_known_gl = sdl::gl_probe{"", injected};
    } else if (o.renderer == renderer_mode::automatic && !no_gl_driver) {
        m_probe_file = (o.prefs ? std::filesystem::path(*o.prefs) : default_prefs_path()).parent_path() / "opengl-probe.txt";
        m_known_gl = sdl::read_gl_probe(m_probe_file);
        if (!m_known_gl && !m_prober.start(m_probe_file))
            log("cannot start the OpenGL probe; drawing in software");
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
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

    const sdl::renderer_decision choice = choose_renderer(offscreen);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (choice.accelerated)
        flags |= SDL_WINDOW_OPENGL; // so that the GL renderer does not make the window anew
    // --size gives the window's size; full screen takes the screen's.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int w = o.width > 0 ? o.width : window_w, h = o.height > 0 ? o.height : window_h;
    if (!m_app.options().windowed) {
        // Without a window manager nobody answers a full-screen request (and
        // SDL waits a tenth of a second for the answer): a borderless window
        // made at the screen's size fills it at once.
        const bool bare_x = video && std::strcmp(video, "x11") == 0 && sdl::x11_window_manager() == sdl::window_manager::absent;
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
    // The software renderer reports vsync it does not do; frames are paced here either way.
    m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    log(std::string("window on '") + (video ? video : "?") + "', drawing with '" + (info.name ? info.name : "?") + "'" +
        (m_vsync ? " with vsync" : "") + "; " + choice.reason);
    if (m_timing)
        std::fprintf(stderr, "frame_timing renderer=%s video=%s\n", info.name ? info.name : "?", video ? video : "?");

    mark("window");
    // The sound device opens after the first frame is up: finding it can take a while.
    m_sound = std::make_unique<sdl::sound_player>([this](const std::string& s) { log(s); });

    m_fonts = std::make_unique<sdl::font_set>(sdl::font_paths::standard(), [this](const std::string& s) { log(s); });
    m_scene = std::make_unique<sdl::scene_renderer>(m_renderer, *m_fonts, [this](const std::string& s) { log(s); });
    m_scene->use_layer(!env_on("BRAM_NO_LAYER"));
    mark("fonts");

    m_w.set_host(this);
    if (desktop_share_bridge* share = m_app.desktop_share())
        share->set_host(this);
    update_geometry();
    return true;
}

sdl::renderer_decision desktop::choose_renderer(bool offscreen)
{
    const char* video = SDL_GetCurrentVideoDriver();
    if (offscreen)
        return {false, std::string("software: the '") + (video ? video : "?") + "' video driver has no OpenGL"};
    std::optional<sdl::gl_probe> known = m_known_gl;
    if (known && !known->video_driver.empty() && known->video_driver != (video ? video : "")) {
        // Found out under another video driver: not this one's answer; the next start asks again.
        known.reset();
        std::error_code ec;
        std::filesystem::remove(m_probe_file, ec);
    }
    return sdl::decide_renderer(m_app.options().renderer, known);
}

void desktop::collect_probe()
{
    if (!m_prober.running())
        return;
    if (auto p = m_prober.poll()) {
        auto later = sdl::decide_renderer(renderer_mode::automatic, *p);
        log("OpenGL here: '" + (p->gl_renderer.empty() ? std::string("none") : p->gl_renderer) + "'; later starts draw " +
            (later.accelerated ? "accelerated" : "in software"));
    }
}

void desktop::update_geometry()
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
        if (dh != m_drawable_h && m_scene)
            m_scene->forget_pictures();
        m_drawable_w = dw;
        m_drawable_h = dh;
        m_w.set_viewport(static_cast<float>(dw), static_cast<float>(dh));
    }
    redraw_all();
}

void desktop::handle(const SDL_Event& e)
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
        m_scene->forget_pictures();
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

frame_input desktop::route_to_panel(frame_input in)
{
    desktop_ad_sdk* ads = m_app.desktop_ads();
    if (!ads || !ads->showing()) {
        if (m_panel_press) {
            // The rest of a press that closed the panel is not the app's.
            std::erase_if(in.pointer, [](const pointer_sample& s) { return s.kind == pointer_event::move; });
            if (auto up = std::find_if(in.pointer.begin(), in.pointer.end(),
                    [](const pointer_sample& s) { return s.kind == pointer_event::up; });
                up != in.pointer.end()) {
                in.pointer.erase(in.pointer.begin(), up + 1);
                m_panel_press = false;
            }
        }
        return in;
    }
    // The panel takes every touch while it shows; the app sees none, and a
    // press it held when the panel came up is let go.
    for (const auto& s : in.pointer)
        if (s.kind == pointer_event::down) {
            m_panel_press = true;
            ads->tap(s.screen.x, static_cast<float>(m_drawable_h) - s.screen.y, static_cast<float>(m_drawable_w),
                static_cast<float>(m_drawable_h));
        } else if (s.kind == pointer_event::up) {
            m_panel_press = false;
        }
    frame_input out;
    if (m_w.pointer().held)
        out.pointer.push_back({pointer_event::up, m_w.pointer().screen});
    return out;
}

void desktop::step(const frame_input& raw)
{
    const double started = now_seconds();
    frame_input in = route_to_panel(raw);
    const std::size_t calls_before = m_w.calls_recorded();
    m_app.step(in);
    // A desktop ad loads over frame time, so frames keep coming until it can have loaded.
    const auto& calls = m_w.calls();
    const std::size_t fresh = std::min(m_w.calls_recorded() - calls_before, calls.size());
    for (std::size_t i = calls.size() - fresh; i < calls.size(); ++i)
        if (calls[i].kind == "ad" && calls[i].detail == "load")
            m_ads_busy_until = m_w.time() + desktop_ad_sdk::load_seconds + 0.1;
    const bool panel = m_app.desktop_ads() && m_app.desktop_ads()->showing();
    if (panel != m_panel_shown) {
        m_panel_shown = panel;
        redraw_all();
    }
    m_sound->sync(m_w);
    m_effects.update(m_w, m_fx);
    m_fx.advance(static_cast<float>(m_w.dt()));
    // Only what changed is drawn again; the pulse of the way ahead at a few steps a second.
    if (m_damage.update(m_w, m_fx)) {
        m_dirty = true;
        if (!m_damage.only_pulse_changed())
            m_settle = 2; // a few more frames, for what follows a change
    } else if (m_settle > 0) {
        --m_settle;
    }
    if (m_panel_shown)
        redraw_all();
    m_step_ms = (now_seconds() - started) * 1000;
}

bool desktop::busy() const
{
    return m_scripted || m_input.held() || m_w.pending_calls() > 0 || m_fx.alive() || m_settle > 0 ||
        m_w.time() < m_ads_busy_until || m_scene->animating(m_w);
}

bool desktop::save_png(const std::string& file)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_drawable_w, m_drawable_h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return false;
    bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
        IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok)
        log("cannot write the screenshot '" + file + "': " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

void desktop::draw_and_present(const char* capture_file)
{
    // The window may have changed size without its event having reached the
    // renderer yet (a full-screen switch): draw to the whole of what is there now.
    int dw = 0, dh = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &dw, &dh) == 0 && (dw != m_drawable_w || dh != m_drawable_h))
        update_geometry();
    SDL_RenderSetViewport(m_renderer, nullptr);
    if (capture_file)
        m_damage.update(m_w, m_fx, true);
    bool full = true;
    std::vector<sdl::pixel_rect> rects = m_damage.take(full);
    // Only the software renderer keeps the last frame's pixels to draw over;
    // after an accelerated present the back buffer is undefined.
    const bool panel = m_app.desktop_ads() && m_app.desktop_ads()->showing();
    if (!m_software || !m_partial || panel)
        full = true;
    double t0 = now_seconds();
    std::vector<SDL_Rect> areas;
    if (full) {
        m_scene->draw(m_w, m_fx);
    } else {
        for (const auto& r : rects) {
            SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            areas.push_back(clip);
            SDL_RenderSetClipRect(m_renderer, &clip);
            m_scene->draw(m_w, m_fx);
        }
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    if (panel)
        m_scene->draw_ad_panel(desktop_ad_sdk::layout(static_cast<float>(m_drawable_w), static_cast<float>(m_drawable_h)),
            m_app.desktop_ads()->shown_unit());
    double t1 = now_seconds();
    // Read back before presenting: after a present the back buffer's content is undefined.
    if (capture_file)
        save_png(capture_file);
    if (full) {
        SDL_RenderPresent(m_renderer);
    } else if (!areas.empty()) {
        // The software renderer draws into the window's own surface: hand over the changed parts only.
        SDL_RenderFlush(m_renderer);
        SDL_UpdateWindowSurfaceRects(m_window, areas.data(), static_cast<int>(areas.size()));
    }
    double t2 = now_seconds();
    m_dirty = false;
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
            m_w.frame(), m_drawable_w, m_drawable_h, (t1 - t0) * 1000, (t2 - t1) * 1000, m_step_ms,
            full ? 100.0 : 100.0 * static_cast<double>(area) / std::max(1, m_drawable_w * m_drawable_h));
    }
    m_first_present = false;
}

void desktop::wait_idle()
{
    // Nothing moves: sleep until something happens.
    SDL_Event e;
    if (m_native_wait) {
        if (SDL_WaitEventTimeout(&e, 1000))
            handle(e);
    } else {
        // Drivers without a way to wait are looked at a few times a second.
        SDL_Delay(20);
    }
    m_deadline = now_seconds();
}

bool desktop::only_pulsing() const
{
    return !m_scripted && !m_dirty && !m_input.held() && !m_input.pending() && m_w.pending_calls() == 0 &&
        !m_fx.alive() && m_settle == 0 && m_w.time() >= m_ads_busy_until && m_scene->animating(m_w);
}

void desktop::sleep_until_pulse()
{
    const double rate = sdl::damage_tracker::pulse_redraws_per_second;
    const double t = m_w.time();
    const double dt = m_w.dt() > 0 ? m_w.dt() : frame_seconds;
    // The frames until the pulse's next step, less the one the loop runs itself.
    const int frames = static_cast<int>(std::ceil(((std::floor(t * rate) + 1) / rate - t) / dt - 1e-6)) - 1;
    if (frames <= 0)
        return;
    const double started = now_seconds();
    SDL_Event e;
    if (m_native_wait) {
        if (SDL_WaitEventTimeout(&e, static_cast<int>(frames * frame_seconds * 1000)))
            handle(e);
    } else {
        SDL_Delay(static_cast<Uint32>(frames * frame_seconds * 1000));
    }
    const int passed = std::min(frames, static_cast<int>((now_seconds() - started) / frame_seconds));
    for (int i = 0; i < passed; ++i)
        step({});
    m_deadline = now_seconds() - frame_seconds;
}

void desktop::pace()
{
    if (m_unpaced && m_scripted)
        return;
    // Frames at the fixed step in real time; vsync, when there, mostly does the waiting.
    double now = now_seconds();
    m_deadline += frame_seconds;
    if (m_deadline < now - frame_seconds) // fell behind: do not race to catch up
        m_deadline = now;
    double left = m_deadline - now;
    if (left > 0.0005)
        SDL_Delay(static_cast<Uint32>(left * 1000));
}

int desktop::finish(bool dump_failed)
{
    const auto& o = m_app.options();
    if (o.screenshot)
        draw_and_present(o.screenshot->c_str());
    if (o.dump)
        dump_failed = !m_app.write_dump(*o.dump) || dump_failed;
    return dump_failed ? 1 : 0;
}

int desktop::run(std::vector<script_command> script)
{
    m_scripted = m_app.options().script.has_value();
    m_app.start();
    mark("screen");
    bool dump_failed = false;

    std::optional<script_player> player;
    if (m_scripted) {
        player.emplace(std::move(script));
        player->on_dump = [&](const std::string& file) { dump_failed = !m_app.write_dump(file) || dump_failed; };
        player->on_screenshot = [this](const std::string& file) {
            // The frame as the world stands now, drawn afresh.
            draw_and_present(file.c_str());
        };
    }

    // The first frame: the screen's sounds start and its picture is drawn.
    if (!player)
        step({});
    m_deadline = now_seconds();
    while (!m_quit && !m_w.quit_requested()) {
        if (!busy() && !m_dirty && !m_input.pending())
            wait_idle();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
        if (m_quit)
            break;

        bool stepped = false;
        if (player) {
            auto in = player->next(m_w);
            if (!in)
                break;
            step(*in);
            stepped = true;
        } else if (busy() || m_input.pending()) {
            if (only_pulsing())
                sleep_until_pulse();
            step(m_input.take());
            stepped = true;
        }
        if (m_w.quit_requested())
            break;
        if (m_dirty)
            draw_and_present();
        collect_probe();
        if (!m_sound_opened) {
            m_sound_opened = true;
            m_sound->open();
            m_sound->sync(m_w);
            mark("sound");
        }
        if (stepped)
            pace();
    }

    if (player && !m_quit && !m_w.quit_requested())
        step({});
    return finish(dump_failed);
}

}

int run_desktop(application& app, std::vector<script_command> script)
{
    desktop d(app);
    if (!d.open())
        return 1;
    return d.run(std::move(script));
}

}
