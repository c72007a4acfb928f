#pragma once
// The app's frame loop over any backend, one pass per call, so that a host
// that owns the loop (a browser, a phone) can drive it and a desktop run
// simply calls it until it ends. A pass takes the system's events, runs at
// most one step of the world (after the frames a pulse wait skipped), draws
// when something changed and says how long the host may wait.
#include "app/script_player.h"
#include "backends/backend.h"

#include <optional>
#include <vector>

namespace bram {

class application;

class frame_loop {
public:
    // With a script the loop plays it and ends with it; without one it runs
    // until the person or the app quits.
    frame_loop(application& app, backend& b, std::optional<std::vector<script_command>> script);

    // One pass; false once the run is over (exit_code() then holds its status).
    bool step_once();
    // How long, and why, the host may wait before the next pass.
    double wait_seconds() const { return m_wait; }
    wait_reason wait_why() const { return m_wait_why; }
    int exit_code() const { return m_exit_code; }
    bool done() const { return m_done; }

    // Runs the loop to its end, waiting between passes; returns the exit status.
    int run();

    // World time between two frames when the world sets none.
    static constexpr double frame_seconds = 1.0 / 60.0;
    // Frames follow each other unpaced (a script measured for speed).
    void set_unpaced(bool on) { m_unpaced = on; }

private:
    void begin();
    // One step of the world with the backend's share of it.
    void step(const frame_input& raw);
    bool busy() const;
    bool only_pulsing() const;
    // An ad loads over frame time and needs the frames meanwhile.
    bool ads_need_frames() const;
    void plan_wait(bool stepped);
    void finish();
    // Writes the frame as PNG; a failure is told and fails the run.
    void capture(const std::string& file);

    application& m_app;
    backend& m_b;
    std::optional<script_player> m_player;

    bool m_begun = false;
    bool m_done = false;
    bool m_write_failed = false; // a dump or a screenshot could not be written
    bool m_unpaced = false;
    int m_exit_code = 0;
    double m_deadline = 0;
    double m_wait = 0;
    wait_reason m_wait_why = wait_reason::pace;
    // A pulse wait in progress: when it began and how many frames it covers.
    double m_pulse_began = 0;
    int m_pulse_frames = 0;
};

}
