#include "backends/sdl/video_start_env.h"

#include <cstdlib>

namespace bram::sdl {

video_start_env::video_start_env()
{
    set("XCOMPOSEFILE", "/dev/null");
    // A bus that is running is named here; without one, a name that connects
    // to nothing at once stands in for launching one.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus)
        set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
}

video_start_env::~video_start_env()
{
    for (const saved& s : m_saved) {
        if (s.value)
            setenv(s.name.c_str(), s.value->c_str(), 1);
        else
            unsetenv(s.name.c_str());
    }
}

void video_start_env::set(const char* name, const char* value)
{
    const char* was = std::getenv(name);
    m_saved.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
    setenv(name, value, 1);
}

}
