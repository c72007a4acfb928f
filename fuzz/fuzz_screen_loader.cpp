// Any bytes as a screen file: loading must log and go on, never crash.
#include "app/register_all.h"
#include "engine/screen_library.h"
#include "engine/world.h"

#include <cstdint>
#include <string>

using namespace bram;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static component_registry registry = [] {
        component_registry r;
        register_all_components(r);
        return r;
    }();
    app_log log;
    memory_prefs prefs;
    screen_library library(log);
    library.add_text("Fuzzed", std::string(reinterpret_cast<const char*>(data), size));
    world w(registry, log, prefs);
    w.set_screen_library(&library);
    if (w.load_now("Fuzzed")) {
        // Run a few frames with a press and a release, so handlers see the loaded entities.
        w.step({{{pointer_event::down, {800, 500}}}});
        w.step({{{pointer_event::move, {10, 10}}}});
        w.step({{{pointer_event::up, {10, 10}}}, true});
        w.step({});
    }
    return 0;
}
