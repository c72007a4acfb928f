#pragma once
// The backend of a run without a window: the script is the only input,
// nothing is drawn or heard, links are only recorded and nothing waits, so a
// run takes as long as its steps. SIGINT, SIGTERM and SIGHUP end it.
#include "backends/backend.h"

namespace bram {

class headless_backend final : public backend {
public:
    // Lets the signals above end the run between two steps instead of killing
    // the process, so its temporary folder is removed. Call before the run.
    static void stop_on_signals();

    void open_url(const std::string&) override {}
    bool set_clipboard(const std::string&) override { return false; }

    void poll(bool) override {}
    bool quit_asked() const override { return stop_signal() != 0; }
    int stop_signal() const override;
    frame_input take_input() override { return {}; }
    bool input_pending() const override { return false; }
    bool input_held() const override { return false; }
    void after_step(world&) override {}
    bool animating(const world&) const override { return false; }
    bool only_pulse(const world&) const override { return false; }
    bool needs_present() const override { return false; }
    void present(const world&) override {}
    // Logs that there is no picture; not a failure of the run.
    result<void> capture(world& w, const std::string& file) override;
    double now() const override;
    void wait(double, wait_reason) override {}
};

}
