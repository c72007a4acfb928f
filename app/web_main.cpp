// The brambleton page: the app over the web backend, driven by the browser's
// animation frames. The preferences live in SQLite in a folder kept in
// IndexedDB; the screens and fonts come packed with the page.
#include "app/app_options.h"
#include "app/application.h"
#include "app/frame_loop.h"
#include "app/window_start.h"
#include "backends/sdl/sdl_backend.h"
#include "backends/web/web_backend.h"
#include "engine/dump.h"
#include "engine/entity.h"
#include "engine/writing_level.h"
#include "glyphs/families.h"
#include "system/fonts/font_files.h"
#include "system/fonts/shaped_text.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace bram;

constexpr const char* prefs_folder = "/prefs";

// Everything one page holds, alive until the page goes.
struct page {
    std::unique_ptr<application> app;
    std::unique_ptr<web::page_shell> shell;
    std::unique_ptr<sdl::sdl_backend> backend;
    std::unique_ptr<frame_loop> loop;
    std::string dump;
};

page g_page;
std::vector<std::string> g_args;

EM_JS(int, page_width, (), { return Math.max(320, window.innerWidth | 0); });
EM_JS(int, page_height, (), { return Math.max(240, window.innerHeight | 0); });
EM_JS(void, page_ended, (int status), {
    if (window.bramPage && window.bramPage.ended)
        window.bramPage.ended(status);
});
EM_JS(void, page_failed, (const char* why), {
    if (window.bramPage && window.bramPage.failed)
        window.bramPage.failed(UTF8ToString(why));
});

// While a measurement asks for them (window.bramPassTimes is an array), the
// milliseconds each pass of the loop takes.
EM_JS(void, page_pass_time, (double ms), {
    if (Array.isArray(window.bramPassTimes))
        window.bramPassTimes.push(ms);
});

// False from the first frame on until the glyph screens the page fetches
// then are in (or will not come): meanwhile the app holds, its input waiting
// in the queue.
EM_JS(int, may_step, (), {
    return window.bramFirstFrameMs === undefined || Module.bramLater === "in" || Module.bramLater === "failed" ? 1 : 0;
});

void one_frame()
{
    if (!may_step())
        return;
    const double began = emscripten_get_now();
    const bool going = g_page.loop && g_page.loop->step_once();
    page_pass_time(emscripten_get_now() - began);
    if (g_page.loop && !going) {
        emscripten_cancel_main_loop();
        page_ended(g_page.loop->exit_code());
    }
}

void start()
{
    // The page's own settings first; what the page was given (for tests) after, so it wins.
    std::vector<std::string> args = {"--ads", "off", "--prefs", std::string(prefs_folder) + "/prefs.db"};
    args.insert(args.end(), g_args.begin(), g_args.end());
    auto parsed = parse_options(args, "/content");
    if (!parsed) {
        std::fprintf(stderr, "brambleton: %s\n", parsed.message().c_str());
        page_failed(parsed.message().c_str());
        return;
    }
    app_options o = *parsed;
    g_page.app = std::make_unique<application>(o);
    g_page.shell = std::make_unique<web::page_shell>(o.store_host);
    g_page.backend = std::make_unique<sdl::sdl_backend>(g_page.app->w(), *g_page.shell);

    sdl::backend_settings settings = app_window_settings();
    // WebGL where the browser has it; the SDL backend falls back to drawing in software.
    settings.renderer = o.renderer == renderer_mode::automatic ? renderer_mode::accelerated : o.renderer;
    settings.windowed = true; // the page asks for full screen at the first tap
    settings.width = page_width();
    settings.height = page_height();
    if (!g_page.backend->open(settings)) {
        page_failed("cannot draw on this page");
        return;
    }
    connect_window(*g_page.app, *g_page.backend);
    g_page.loop = std::make_unique<frame_loop>(*g_page.app, *g_page.backend, std::nullopt);
    emscripten_set_main_loop(one_frame, 0, false);
    // The first frame now, not at the next animation frame: the page shows it at its next paint.
    one_frame();
}

}

// The automation dump of the world as it stands, the same JSON the headless
// run writes; the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bram_dump()
{
    g_page.dump = g_page.app ? dump_text(g_page.app->w()) : std::string("null");
    return g_page.dump.c_str();
}

// An interface text of the page (a note, the turn picture's line) in the
// interface's language; the English msgid before the app runs. The text stays
// valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bram_interface_text(const char* msgid)
{
    static std::string text;
    text = !msgid ? std::string() : g_page.app ? g_page.app->w().texts().text(msgid) : std::string(msgid);
    return text.c_str();
}

// Where an entity (by path, else by name) is on the drawing, in its pixels
// from the bottom left, with the drawing's size: {"x","y","width","height"};
// "null" when there is no such entity. For tests that touch what they see.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bram_locate(const char* path)
{
    g_page.dump = "null";
    if (!g_page.app || !path)
        return g_page.dump.c_str();
    world& w = g_page.app->w();
    entity* e = w.entities().find_path(path);
    if (!e)
        e = w.entities().find_by_name(path);
    if (e) {
        const vec3 p = e->world_position();
        const vec2 s = w.view().world_to_screen({p.x, p.y});
        const vec2 size = w.view().viewport();
        g_page.dump = nlohmann::json{{"x", s.x}, {"y", s.y}, {"width", size.x}, {"height", size.y}}.dump();
    }
    return g_page.dump.c_str();
}

// Adds one completion of a glyph screen to the record, as finishing the
// glyph would (an accuracy below 0, or not a number, is none measured) at
// the level (0 trace, 1 starts, 2 write): for tests that show a record on the
// parents' panel. 1 when added, 0 for a screen of no glyph or no such level.
extern "C" EMSCRIPTEN_KEEPALIVE int bram_add_completion(const char* screen, double accuracy, int level)
{
    const auto written = writing_level_from(level);
    if (!g_page.app || !screen || !find_glyph_screen(screen).family || !written)
        return 0;
    const bool measured = std::isfinite(accuracy) && accuracy >= 0;
    g_page.app->w().prefs().record().add_completion(
        screen, measured ? std::optional<double>(accuracy) : std::nullopt, *written);
    return 1;
}

// How the page's packed fonts shape the text (text::describe), in the font
// the app draws it with; for the tests that compare it with the full fonts.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bram_shape(const char* utf8)
{
    static std::unique_ptr<text::shaping_font> fonts[2];
    const std::string s = utf8 ? utf8 : "";
    const char* script = text::script_of(s);
    const bool tamil = std::string_view(script) == "Taml";
    auto& font = fonts[tamil ? 1 : 0];
    if (!font)
        if (auto opened = text::shaping_font::open(
                text::font_file(tamil ? text::font_family::noto_sans_tamil : text::font_family::andika)))
            font = opened.take();
    g_page.dump = font ? text::describe(font->shape(s, script)) : std::string("no font");
    return g_page.dump.c_str();
}

int main(int argc, char** argv)
{
    g_args.assign(argv + 1, argv + argc);
    web::mount_prefs(prefs_folder, start);
    return 0;
}
