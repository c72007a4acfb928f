/*
 * Checks two helpers. A video_start_env object changes two environment variables for as long as it
 * lives and puts back the earlier values when it is destroyed; prefault_pages works on a range of
 * memory and must leave its bytes unchanged.
 */
#include "backends/sdl/video_start_env.h"
#include "backends/sdl/page_prefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bram::sdl;

// Keeps an unset variable (nullopt) apart from an empty one, and copies the text because a later
// setenv may invalidate getenv's pointer.
std::optional<std::string> env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

void put_env(const char* name, const std::optional<std::string>& v)
{
    if (v)
        setenv(name, v->c_str(), 1);
    else
        unsetenv(name);
}

// What SDL is told while it starts, and that the environment is given back as it was.
TEST(video_start_env, sdl_starts_without_a_compose_table_or_a_launched_bus_and_the_environment_comes_back)
{
    struct row {
        const char* name;
        std::optional<std::string> compose;
        std::optional<std::string> bus;
        std::string bus_while; // what SDL sees for the bus
    } rows[] = {
        {"neither set", std::nullopt, std::nullopt, "unix:path=/dev/null"},
        {"a running bus is kept", std::string("/home/u/.XCompose"), std::string("unix:path=/run/user/1/bus"),
         "unix:path=/run/user/1/bus"},
        {"an empty bus name is none", std::nullopt, std::string(""), "unix:path=/dev/null"},
    };
    // The rows overwrite the test process's own variables, so these are saved here and restored at
    // the end for the tests that follow.
    const auto saved_compose = env("XCOMPOSEFILE");
    const auto saved_bus = env("DBUS_SESSION_BUS_ADDRESS");
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        put_env("XCOMPOSEFILE", r.compose);
        put_env("DBUS_SESSION_BUS_ADDRESS", r.bus);
        {
            // The inner block ends this object's life before the checks below it. In the last row
            // the bus must come back as an empty string, not as unset.
            video_start_env lean;
            EXPECT_EQ(env("XCOMPOSEFILE"), std::optional<std::string>("/dev/null"));
            EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), std::optional<std::string>(r.bus_while));
        }
        EXPECT_EQ(env("XCOMPOSEFILE"), r.compose);
        EXPECT_EQ(env("DBUS_SESSION_BUS_ADDRESS"), r.bus);
    }
    put_env("XCOMPOSEFILE", saved_compose);
    put_env("DBUS_SESSION_BUS_ADDRESS", saved_bus);
}

TEST(page_prefault, the_pages_made_ready_keep_what_they_hold)
{
    // The extra 123 bytes make the size no multiple of 4096. The fill repeats only every 256
    // bytes, so neighbouring bytes differ and a shifted or cleared stretch would show.
    std::vector<unsigned char> memory(3 * 4096 + 123);
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<unsigned char>(i * 13 + 1);
    const std::vector<unsigned char> before = memory;
    // Starting and ending inside a page.
    auto ready = prefault_pages(memory.data() + 5, memory.size() - 10);
    // The comparison must come after the work has ended; an invalid result has nothing to wait
    // for.
    if (ready.valid())
        ready.wait();
    EXPECT_EQ(memory, before);
    EXPECT_FALSE(prefault_pages(nullptr, 100).valid());
}

}
