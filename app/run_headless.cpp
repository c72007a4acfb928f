#include "app/run_headless.h"

#include "app/application.h"
#include "app/script_player.h"

namespace bram {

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
    while (!w.quit_requested()) {
        auto input = player.next(w);
        if (!input)
            break;
        app.step(*input);
    }
    if (!w.quit_requested())
        app.step({});
    if (app.options().dump)
        dump_failed = !app.write_dump(*app.options().dump) || dump_failed;
    return dump_failed ? 1 : 0;
}

}
