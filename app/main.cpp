// The brambleton program: parses the command line, builds the app and runs
// it headless or in a window.
#include "app/app_options.h"
#include "app/application.h"
#include "app/automation_script.h"
#include "app/content_path.h"
#include "app/run_headless.h"
#include "backends/headless/headless_backend.h"
#include "engine/text_safety.h"
#include "navigation/language_choice.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#ifdef BRAM_HAVE_SDL
#include "app/progress_grid.h"
#include "app/run_desktop.h"
#include "backends/sdl/png_file.h"
#endif

// The content folder relative to the binary's folder, set by the build to
// match the install layout.
#ifndef BRAM_CONTENT_FROM_BINARY
#define BRAM_CONTENT_FROM_BINARY "../share/brambleton/content"
#endif

// How long --progress-report waits for a preference file another program holds locked.
constexpr std::chrono::seconds report_lock_wait{5};

int main(int argc, char** argv)
{
    using namespace bram;
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = parse_options(args, content_beside(running_binary(argv[0]), BRAM_CONTENT_FROM_BINARY).string());
    if (!parsed) {
        std::fprintf(stderr, "brambleton: %s\n%s", parsed.message().c_str(), usage_text().c_str());
        return 2;
    }
    const app_options& o = *parsed;
    if (o.help) {
        std::printf("%s", usage_text().c_str());
        return 0;
    }
    if (auto usable = check_paths(o); !usable) {
        std::fprintf(stderr, "brambleton: %s\n", printable(usable.message()).c_str());
        return 2;
    }

    std::vector<script_command> script;
    if (o.script) {
        std::ifstream in(*o.script, std::ios::binary);
        std::ostringstream text;
        if (in)
            text << in.rdbuf();
        if (!in || in.bad()) {
            std::fprintf(stderr, "brambleton: cannot read script '%s'\n", printable(*o.script).c_str());
            return 2;
        }
        auto p = parse_script(text.str(), *o.script);
        if (!p) {
            std::fprintf(stderr, "brambleton: %s\n", p.message().c_str());
            return 2;
        }
        script = p.take();
    }

    if (o.headless)
        headless_backend::stop_on_signals();
    application app(o);
    if (o.screen_given && !app.library().contains(o.screen)) {
        std::fprintf(stderr, "brambleton: unknown screen '%s'\n", printable(o.screen).c_str());
        return 2;
    }

    if (o.progress_report) {
#ifdef BRAM_HAVE_SDL
        // A file locked by another program is read once free, as the app
        // does, but a report has nothing to show meanwhile: it waits a while.
        if (result<void> read = app.wait_for_prefs_file(report_lock_wait); !read) {
            std::fprintf(stderr, "brambleton: %s\n", read.message().c_str());
            return 1;
        }
        look::font_set fonts(look::font_paths::standard(), [&app](const std::string& line) { app.log().write(line); });
        // The file read now may hold the parents' choice of language.
        apply_language_choice(app.w());
        const auto& record = app.w().prefs().record();
        if (result<void> written = sdl::write_progress_png(record.completions(), record.now(), progress_grid_of_families(),
                                                           *o.progress_report, fonts, &app.w().texts());
            !written) {
            std::fprintf(stderr, "brambleton: %s\n", written.message().c_str());
            return 1;
        }
        return 0;
#else
        std::fprintf(stderr, "brambleton: this build has no pictures; --progress-report needs the desktop build\n");
        return 1;
#endif
    }
    if (o.headless)
        return run_headless(app, std::move(script));
#ifdef BRAM_HAVE_SDL
    return run_desktop(app, std::move(script));
#else
    std::fprintf(stderr, "brambleton: this build has no desktop window; run it with --headless\n");
    return 1;
#endif
}
