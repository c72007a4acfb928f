#include "app/application.h"

#include "app/register_all.h"
#include "engine/dump.h"
#include "engine/file_write.h"
#include "engine/text_safety.h"
#include "glyphs/glyph_tables.h"
#include "navigation/language_choice.h"
#include "system/ads/desktop_ad_sdk.h"
#include "system/ads/fake_ad_sdk.h"
#include "system/ads/off_ad_sdk.h"
#include "system/prefs/prefs_location.h"
#include "system/prefs/sqlite_prefs.h"
#include "system/prefs/temp_prefs_dir.h"
#include "system/share/desktop_share_bridge.h"
#include "texts/catalogues.h"

#include <cstdio>
#include <thread>

namespace bram {

namespace {

// How often a progress report tries a preference file another program holds locked.
constexpr std::chrono::milliseconds report_retry_interval{100};

}

application::application(app_options options)
    : m_options(std::move(options)),
      m_letters((std::filesystem::path(m_options.content_dir) / "writing" / "skeletons.json").string()),
      m_library(m_log)
{
    m_log.set_echo(m_options.echo_log);
    switch (m_options.ads) {
    case ads_mode::desktop: {
        auto desktop = std::make_unique<desktop_ad_sdk>();
        m_desktop_ads = desktop.get();
        m_ads = std::move(desktop);
        break;
    }
    case ads_mode::fake:
        m_ads = std::make_unique<fake_ad_sdk>();
        break;
    case ads_mode::off:
        m_ads = std::make_unique<off_ad_sdk>();
        break;
    }
    auto share = std::make_unique<desktop_share_bridge>();
    m_desktop_share = share.get();
    m_share = std::move(share);
    m_config.ad_unit = m_options.ad_unit;
    m_config.store_host = m_options.store_host;
    m_config.ads = m_ads.get();
    m_config.share = m_share.get();
    register_all_components(m_registry, m_config, &m_letters);
    m_library.add_directory(std::filesystem::path(m_options.content_dir) / "screens");

    std::filesystem::path prefs_path;
    if (m_options.prefs) {
        prefs_path = *m_options.prefs;
    } else if (m_options.headless) {
        m_temp_dir = std::make_unique<temp_prefs_dir>(m_log);
        prefs_path = m_temp_dir->path().empty() ? std::filesystem::path() : m_temp_dir->path() / "prefs.db";
    } else {
        prefs_path = default_prefs_path();
    }
    // "val" counts launches: a count made while the file was locked adds to the stored one.
    if (prefs_path.empty()) {
        m_prefs = std::make_unique<memory_prefs>();
    } else {
        prefs_settings settings{{"val"}};
        // A report has no frames to keep going: it tries a locked file often while it waits.
        if (m_options.progress_report)
            settings.retry_interval = report_retry_interval;
        auto store = sqlite_prefs::open(prefs_path, m_log, std::move(settings));
        m_file_prefs = store.get();
        m_prefs = std::move(store);
    }
    // The child can still play, with settings kept for this run only; a
    // headless run's own temporary folder is no one's preferences.
    if (!m_temp_dir && m_prefs->memory_only())
        std::fprintf(stderr, "brambleton: cannot keep preferences in '%s' (%s); they last for this run only\n",
                     printable(prefs_path.string()).c_str(), printable(m_prefs->memory_only_reason()).c_str());

    m_world = std::make_unique<world>(m_registry, m_log, *m_prefs);
    m_world->set_screen_library(&m_library);
    // Interface texts in the parents' chosen language, else the locale's (in the
    // browser the runtime sets LANG from the browser's language).
    m_world->texts().set_translator(texts::translate);
    m_world->texts().set_system_language(texts::system_language());
    apply_language_choice(*m_world);
    // A fixed clock starts at the given minute and runs with the world's frames,
    // so a headless run stamps the same times every time.
    if (m_options.clock)
        m_prefs->record().set_clock([start = *m_options.clock, w = m_world.get()] {
            return start + static_cast<std::int64_t>(w->time());
        });
    // A headless run lays out for --size; a window reports its own size.
    if (m_options.width > 0 && m_options.height > 0)
        m_world->set_viewport(static_cast<float>(m_options.width), static_cast<float>(m_options.height));
    m_ads->attach(m_world.get());
    m_ads->initialise(child_directed_settings{});
}

application::~application()
{
    m_world.reset();
    m_ads->attach(nullptr);
    m_prefs.reset();
    // The run's temporary preference folder goes last, once the store is closed.
    m_temp_dir.reset();
}

void application::step(const frame_input& input)
{
    m_world->step(input);
    note_glyph_screen();
    m_ads->poll(m_world->time());
    m_prefs->retry();
}

bool application::start()
{
    if (m_world->load_now(m_options.screen)) {
        note_glyph_screen();
        return true;
    }
    m_log.write("cannot start at '" + m_options.screen + "'; trying \"Intro\"");
    if (m_options.screen != "Intro" && m_world->load_now("Intro"))
        return true;
    m_log.write("no screen could be loaded; running on an empty screen");
    return false;
}

void application::note_glyph_screen()
{
    if (m_world->loads() == m_noted_loads)
        return;
    m_noted_loads = m_world->loads();
    if (const glyph_row* row = find_glyph_row_by_screen(m_world->current_screen()))
        m_prefs->record().note_opened(row->screen);
}

bool application::write_dump(const std::string& file)
{
    if (result<void> written = write_whole_file("dump", file, dump_text(*m_world)); !written) {
        std::fprintf(stderr, "brambleton: %s\n", written.message().c_str());
        return false;
    }
    return true;
}

result<void> application::wait_for_prefs_file(std::chrono::milliseconds limit)
{
    if (!m_file_prefs)
        return {};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_file_prefs->waiting_for_file()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return fail("preference file '" + printable(m_file_prefs->path().string())
                        + "' is locked by another program; gave up after "
                        + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count())
                        + " seconds");
        std::this_thread::sleep_for(report_retry_interval / 2);
        m_prefs->retry();
    }
    return {};
}

}
