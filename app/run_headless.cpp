#include "app/run_headless.h"

#include "app/application.h"
#include "app/script_player.h"

#include <csignal>

namespace bram {

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

void stop_on_signal(int signal)
{
    g_stop_signal = signal;
}

}

void stop_headless_on_signals()
{
    std::signal(SIGINT, stop_on_signal);
    std::signal(SIGTERM, stop_on_signal);
    std::signal(SIGHUP, stop_on_signal);
}

int run_headless(application& app, std::vector<script_command> script)
{
    world& w = app.w();
    app.start();
    bool dump_failed = false;
    script_player player(std::move(script));
    player.on_dump = [&](const std::string& file) { dump_failed = !app.write_dump(file) || dump_failed; };
    player.on_screenshot = [&](const std::string& file) {
        w.log_line("screenshot '" + file + "' skipped: there are no pictures without a window");
    };
    stop_headless_on_signals();
    while (!w.quit_requested() && !g_stop_signal) {
        auto input = player.next(w);
        if (!input)
            break;
        app.step(*input);
    }
    if (const int signal = g_stop_signal) {
        w.log_line("headless run stopped by signal " + std::to_string(signal));
        return 128 + signal;
    }
    if (!w.quit_requested())
        app.step({});
    if (app.options().dump)
        dump_failed = !app.write_dump(*app.options().dump) || dump_failed;
    return dump_failed ? 1 : 0;
}

}
