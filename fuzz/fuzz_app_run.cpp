// Any bytes as what the app reads in a headless run: a screen file, then,
// after a line "====", an automation script played over the content's
// screens (the fuzzed screen among them) until its end, then the dump.
// Nothing may crash, and the dump must always be written as JSON.
#include "app/application.h"
#include "app/automation_script.h"
#include "app/script_player.h"
#include "engine/dump.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

using namespace bram;

namespace {

// Frames one input may run, so "frames 9999999" stays quick.
constexpr long max_frames = 900;

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path dir = fs::temp_directory_path() / ("bram-fuzz-run-" + std::to_string(::getpid()));
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("\n====\n");
    const std::string screen = split == std::string::npos ? input : input.substr(0, split);
    const std::string script_text = split == std::string::npos ? std::string() : input.substr(split + 6);

    auto parsed = parse_script(script_text, "fuzz.txt");
    if (!parsed)
        return 0;
    fs::remove_all(dir);
    fs::create_directories(dir);

    app_options o;
    o.headless = true;
    o.ads = ads_mode::fake;
    o.content_dir = BRAM_CONTENT_DIR;
    o.prefs = (dir / "prefs.db").string();
    o.screen = "Fuzzed";
    application app(o);
    app.library().add_text("Fuzzed", screen);
    app.start();

    script_player player(parsed.take());
    // Dumps the script asks for go to the fuzzer's own folder, never where the input says.
    player.on_dump = [&](const std::string&) { (void)dump_text(app.w()); };
    player.on_screenshot = [](const std::string&) {};
    for (long frame = 0; frame < max_frames && !app.w().quit_requested(); ++frame) {
        auto in = player.next(app.w());
        if (!in)
            break;
        app.step(*in);
    }
    if (!app.write_dump((dir / "dump.json").string()))
        __builtin_trap();
    // The dump is valid UTF-8 JSON whatever bytes reached it.
    const std::string text = dump_text(app.w());
    if (!nlohmann::json::accept(text))
        __builtin_trap();
    return 0;
}
