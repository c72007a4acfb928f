#pragma once
// Everything one run of the app holds: log, component registry, screens,
// preferences and the world, wired together from the options.
#include "app/app_options.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/screen_library.h"
#include "platform/engine/world.h"
#include "platform/prefs/pref_store.h"

#include <filesystem>
#include <memory>

namespace bram {

class application {
public:
    explicit application(app_options options);
    ~application();

    world& w() { return *m_world; }
    app_log& log() { return m_log; }
    screen_library& library() { return m_library; }
    const app_options& options() const { return m_options; }

    // Loads the first screen: the one asked for, else "Intro". False when
    // neither can be loaded (the app then runs on an empty screen).
    bool start();
    // Writes the state dump; false with a message on standard error when the file cannot be written.
    bool write_dump(const std::string& file);

private:
    app_options m_options;
    app_log m_log;
    component_registry m_registry;
    screen_library m_library;
    std::filesystem::path m_temp_dir;
    std::unique_ptr<pref_store> m_prefs;
    std::unique_ptr<world> m_world;
};

}
