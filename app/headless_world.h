#pragma once
// The parts of a world without a window, wired together: every component
// class registered (reaching the platform through the config), preferences
// in memory unless a store is given, a screen library and the world on them.
// Tests, the content tools and the benchmarks build their worlds from it.
#include "app/register_all.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/screen_library.h"
#include "engine/world.h"

#include <memory>

namespace bram {

class headless_world {
public:
    // The config, the store and the checker of the board's tick, when
    // given, outlive this.
    explicit headless_world(const service_config& config = no_services(), pref_store* store = nullptr,
                            const writing::checker_on_demand* letters = nullptr)
        : m_store(store)
    {
        register_all_components(registry, config, letters);
        reset_world();
    }

    // A new world on the same classes, screens and preferences: nothing kept alive carries over.
    void reset_world()
    {
        w = std::make_unique<world>(registry, log, m_store ? *m_store : prefs);
        w->set_screen_library(&library);
    }

    app_log log;
    component_registry registry;
    memory_prefs prefs;
    screen_library library{log};
    std::unique_ptr<world> w;

private:
    pref_store* m_store = nullptr;
};

}
