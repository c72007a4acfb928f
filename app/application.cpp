#include "app/application.h"

#include "app/register_all.h"
#include "platform/engine/dump.h"
#include "platform/prefs/sqlite_prefs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace bram {

namespace {

// A fresh folder for a headless run's preferences, so automation never touches the user's.
std::filesystem::path make_temp_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "brambleton-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

}

application::application(app_options options) : m_options(std::move(options)), m_library(m_log)
{
    m_log.set_echo(m_options.echo_log);
    register_all_components(m_registry);
    m_library.add_directory(std::filesystem::path(m_options.content_dir) / "screens");

    std::filesystem::path prefs_path;
    if (m_options.prefs) {
        prefs_path = *m_options.prefs;
    } else if (m_options.headless) {
        m_temp_dir = make_temp_dir();
        prefs_path = m_temp_dir.empty() ? std::filesystem::path() : m_temp_dir / "prefs.db";
    } else {
        prefs_path = default_prefs_path();
    }
    if (prefs_path.empty())
        m_prefs = std::make_unique<memory_prefs>();
    else
        m_prefs = sqlite_prefs::open(prefs_path, m_log);

    m_world = std::make_unique<world>(m_registry, m_log, *m_prefs);
    m_world->set_screen_library(&m_library);
}

application::~application()
{
    m_world.reset();
    m_prefs.reset();
    if (!m_temp_dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_temp_dir, ec);
    }
}

bool application::start()
{
    if (m_world->load_now(m_options.screen))
        return true;
    m_log.write("cannot start at '" + m_options.screen + "'; trying \"Intro\"");
    if (m_options.screen != "Intro" && m_world->load_now("Intro"))
        return true;
    m_log.write("no screen could be loaded; running on an empty screen");
    return false;
}

bool application::write_dump(const std::string& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        out << dump_world(*m_world).dump(1) << "\n";
    if (!out) {
        std::fprintf(stderr, "brambleton: cannot write dump '%s'\n", file.c_str());
        return false;
    }
    return true;
}

}
