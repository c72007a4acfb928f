#include "backends/headless/headless_backend.h"

#include "engine/world.h"

#include <chrono>
#include <csignal>

namespace bram {

namespace {

// volatile sig_atomic_t is a type that a signal handler may write while the run reads it.
volatile std::sig_atomic_t g_stop_signal = 0;

void note_signal(int signal)
{
    g_stop_signal = signal;
}

}

void headless_backend::stop_on_signals()
{
    std::signal(SIGINT, note_signal);
    std::signal(SIGTERM, note_signal);
    std::signal(SIGHUP, note_signal);
}

int headless_backend::stop_signal() const
{
    return g_stop_signal;
}

result<void> headless_backend::capture(world& w, const std::string& file)
{
    w.log_line("screenshot '" + file + "' skipped: there are no pictures without a window");
    return {};
}

double headless_backend::now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}
