#pragma once
// Everything one run of the app holds: log, component registry, screens,
// preferences and the world, wired together from the options.
#include "app/app_options.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "services/service_config.h"
#include "writing/checker_on_demand.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace bram {

class ad_sdk;
class desktop_ad_sdk;
class share_bridge;
class desktop_share_bridge;
class sqlite_prefs;
class temp_prefs_dir;

class application {
public:
    explicit application(app_options options);
    ~application();

    world& w() { return *m_world; }
    app_log& log() { return m_log; }
    screen_library& library() { return m_library; }
    const app_options& options() const { return m_options; }
    ad_sdk& ads() { return *m_ads; }
    // The desktop stand-ins: the ad SDK and the share bridge, which the window
    // plugs into the clipboard; null when another SDK or bridge is in use.
    desktop_ad_sdk* desktop_ads() { return m_desktop_ads; }
    desktop_share_bridge* desktop_share() { return m_desktop_share; }

    // One frame: the world's step, then the ad SDK's events on this thread.
    void step(const frame_input& input);

    // Loads the first screen: the one asked for, else "Intro". False when
    // neither can be loaded (the app then runs on an empty screen).
    bool start();
    // Writes the state dump; false with a message on standard error when the file cannot be written.
    bool write_dump(const std::string& file);
    // Waits, up to `limit`, for a preference file that another program held
    // locked at launch to be read; fails, naming it, when it stays locked.
    result<void> wait_for_prefs_file(std::chrono::milliseconds limit);

private:
    // Notes in the record that a glyph screen has been opened, once per load.
    void note_glyph_screen();

    app_options m_options;
    app_log m_log;
    // The SDK, bridge and config outlive the world and its components.
    std::unique_ptr<ad_sdk> m_ads;
    desktop_ad_sdk* m_desktop_ads = nullptr;
    std::unique_ptr<share_bridge> m_share;
    desktop_share_bridge* m_desktop_share = nullptr;
    service_config m_config;
    // The board's tick reads the letter forms of the content when first pressed.
    writing::checker_on_demand m_letters;
    component_registry m_registry;
    screen_library m_library;
    // A headless run's own preference folder, when no --prefs is given.
    std::unique_ptr<temp_prefs_dir> m_temp_dir;
    std::unique_ptr<pref_store> m_prefs;
    // The same store when it is a file's; null for one in memory.
    sqlite_prefs* m_file_prefs = nullptr;
    std::unique_ptr<world> m_world;
    long m_noted_loads = 0;
};

}
