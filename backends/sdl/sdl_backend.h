#pragma once
// The backend on an SDL window: a window (full screen, or the given size),
// the look's frames drawn onto it (only what changed) and its sounds into
// SDL's audio device, the mouse or a touch as the one finger, Escape or the back key
// as back. Links, shares and waiting are the shell's: the desktop's hands
// links to the system, a web page's to the browser.
#include "backends/backend.h"
#include "backends/sdl/desktop_input.h"
#include "backends/sdl/renderer_choice.h"
#include "backends/sdl/renderer_mode.h"
#include "backends/sdl/shell.h"
#include "look/pictures_cache.h"
#include "look/progress_picture.h"
#include "system/ads/ad_panel.h"
#include "system/ads/ad_panel_router.h"

#include <filesystem>
#include <future>
#include <memory>
#include <optional>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace bram::look {
class font_set;
class frame_composer;
}

namespace bram::sdl {

class sdl_surface;
class sound_player;

struct backend_settings {
    renderer_mode renderer = renderer_mode::automatic;
    bool windowed = false;
    int width = 0; // the window's size; 0 for the default
    int height = 0;
    // Where the OpenGL probe's answer is kept (beside the preferences).
    std::filesystem::path probe_file;
    // Where the first frame's painted pictures are kept between starts (empty: not kept).
    std::filesystem::path picture_cache_file;
    // The glyphs the picture of progress shows.
    look::progress_grid progress;
};

class sdl_backend final : public backend {
public:
    sdl_backend(world& w, shell& around);
    ~sdl_backend() override;
    sdl_backend(const sdl_backend&) = delete;
    sdl_backend& operator=(const sdl_backend&) = delete;

    // Opens the window, renderer, sound and fonts. False (with a message) when there is no window to be had.
    bool open(const backend_settings& settings);

    void open_url(const std::string& url) override;
    bool set_clipboard(const std::string& text) override;

    void poll(bool scripted) override;
    bool quit_asked() const override { return m_quit; }
    frame_input take_input() override { return m_input.take(); }
    bool input_pending() const override { return m_input.pending(); }
    bool input_held() const override { return m_input.held(); }
    void started(world& w) override;
    // The ads whose panel this window draws over the frame and hands the
    // touches on it; none until given.
    void show_ads(ad_layer* ads) { m_ads = ads; }

    frame_input route_input(const world& w, frame_input in) override;
    void after_step(world& w) override;
    bool animating(const world& w) const override;
    bool only_pulse(const world& w) const override;
    double until_pulse_step(double time) const override;
    bool needs_present() const override;
    void present(const world& w) override;
    result<void> capture(world& w, const std::string& file) override;
    void end_pass(world& w) override;
    double now() const override;
    void wait(double seconds, wait_reason why) override;

private:
    void log(const std::string& line);
    // With frame timing on, how long start-up took up to this step.
    void mark(const char* step);
    // Which renderer to draw with, from the option and what is known of the machine's OpenGL.
    // What the thread reading the cache file found.
    result<look::picture_file_cache::pictures> take_picture_read();
    renderer_decision choose_renderer(bool offscreen, renderer_mode mode);
    void collect_probe();
    void update_geometry();
    void handle(const SDL_Event& e);
    // The whole window is to be drawn next.
    void redraw_all();
    // Draws and shows the frame; with a file, writes it there too, as PNG.
    result<void> draw_and_present(const world& w, const char* capture_file);
    // The ads' panel on show over the world's viewport, if any.
    std::optional<ad_panel_view> ad_panel(const world& w) const;
    result<void> save_png(const std::string& file);

    world& m_w;
    shell& m_shell;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_sdl = false;
    bool m_vsync = false;
    bool m_native_wait = true;
    bool m_timing = false;
    bool m_software = false;
    bool m_scripted = false;
    std::filesystem::path m_probe_file;
    std::optional<gl_probe> m_known_gl;
    gl_prober m_prober;
    std::unique_ptr<sound_player> m_sound;
    std::unique_ptr<look::font_set> m_fonts;
    std::unique_ptr<look::picture_file_cache> m_picture_cache; // until the first frame is on the screen
    std::future<result<look::picture_file_cache::pictures>> m_picture_read; // the file, read while the window opens
    std::future<void> m_surface_ready; // the window surface's pages, mapped before the first frame
    std::unique_ptr<sdl_surface> m_surface;
    std::unique_ptr<look::frame_composer> m_frame;
    input_collector m_input;

    bool m_quit = false;
    double m_step_ms = 0;   // the world's last step
    double m_follow_ms = 0; // sound and damage after it
    double m_step_started = 0;
    int m_drawable_w = 0;
    int m_drawable_h = 0;
    double m_opened_at = 0;
    bool m_sound_opened = false;
    bool m_first_present = true;
    ad_layer* m_ads = nullptr;
    ad_panel_router m_ad_router;
};

}
