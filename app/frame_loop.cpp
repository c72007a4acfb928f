/*
 * Drives the world one pass at a time: step_once polls the backend, takes input from the script or
 * the person, steps the world if something needs a frame, presents if asked to, and leaves in
 * m_wait and m_wait_why how long run or another host may sleep. The next pass reads those two
 * fields back, so they are state as well as advice. Once finish has set m_done, further calls
 * return false and do nothing.
 */
#include "app/frame_loop.h"

#include "app/application.h"
#include "system/ads/ad_sdk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bram {

frame_loop::frame_loop(application& app, backend& b, std::optional<std::vector<script_command>> script)
    : m_app(app), m_b(b)
{
    if (!script)
        return;
    m_player.emplace(std::move(*script));
    // write_dump stands first in the || so that a dump is still written after an earlier failure,
    // and the failure sticks.
    m_player->on_dump = [this](const std::string& file) { m_write_failed = !m_app.write_dump(file) || m_write_failed; };
    // The frame as the world stands now, drawn afresh.
    m_player->on_screenshot = [this](const std::string& file) { capture(file); };
}

void frame_loop::begin()
{
    m_begun = true;
    m_app.start();
    m_b.started(m_app.w());
    // The first frame: the screen's sounds start and its picture is drawn.
    if (!m_player)
        step({});
    // Taken last, so the time spent starting up does not count as lateness in the first paced
    // frame.
    m_deadline = m_b.now();
}

void frame_loop::step(const frame_input& raw)
{
    world& w = m_app.w();
    m_app.step(m_b.route_input(w, raw));
    m_b.after_step(w);
}

bool frame_loop::ads_need_frames() const
{
    return m_app.ads().needs_frames(m_app.w().time());
}

bool frame_loop::busy() const
{
    const world& w = m_app.w();
    return m_player || m_b.input_held() || w.scheduler().pending_calls() > 0 || ads_need_frames() || m_b.animating(w);
}

// Stricter than busy: step_once may sleep through frames only in this state, because it makes them
// up later with empty input.
bool frame_loop::only_pulsing() const
{
    const world& w = m_app.w();
    return !m_player && !m_b.needs_present() && !m_b.input_held() && !m_b.input_pending() && w.scheduler().pending_calls() == 0 &&
        !ads_need_frames() && m_b.only_pulse(w);
}

void frame_loop::plan_wait(bool stepped)
{
    m_wait = 0;
    m_wait_why = wait_reason::pace;
    if (stepped) {
        if (m_unpaced && m_player)
            return;
        // Frames at the fixed step in real time; vsync, when there, mostly does the waiting.
        const double now = m_b.now();
        // Counting from the last deadline evens out small delays: 10.000 becomes 10.0167, so at
        // 10.005 the wait is 0.0117 s. At 10.050 it is more than a frame late and restarts at now.
        m_deadline += frame_seconds;
        if (m_deadline < now - frame_seconds) // fell behind: do not race to catch up
            m_deadline = now;
        if (const double left = m_deadline - now; left > 0.0005)
            m_wait = left;
        return;
    }
    if (!busy() && !m_b.needs_present() && !m_b.input_pending()) {
        // Nothing moves: until something happens.
        m_wait = 1.0;
        m_wait_why = wait_reason::idle;
    }
}

void frame_loop::finish()
{
    m_done = true;
    m_wait = 0;
    world& w = m_app.w();
    // A signal ends the run before the last frame, screenshot and dump, and outranks a write
    // failure: signal 2 gives 130.
    if (const int signal = m_b.stop_signal()) {
        w.log_line("headless run stopped by signal " + std::to_string(signal));
        m_exit_code = 128 + signal;
        return;
    }
    const bool closed = m_b.quit_asked() || w.quit_requested();
    // A quit skips this extra frame, but not the screenshot and dump below.
    if (m_player && !closed)
        step({});
    const auto& o = m_app.options();
    if (o.screenshot)
        capture(*o.screenshot);
    if (o.dump)
        m_write_failed = !m_app.write_dump(*o.dump) || m_write_failed;
    m_exit_code = m_write_failed ? 1 : 0;
}

void frame_loop::capture(const std::string& file)
{
    if (result<void> written = m_b.capture(m_app.w(), file); !written) {
        std::fprintf(stderr, "brambleton: %s\n", written.message().c_str());
        m_app.w().log_line(written.message());
        m_write_failed = true;
    }
}

bool frame_loop::step_once()
{
    if (m_done)
        return false;
    world& w = m_app.w();
    if (!m_begun) {
        begin();
        if (w.quit_requested()) {
            finish();
            return false;
        }
    }
    // Back from a wait for something to happen: frames are paced from now.
    if (m_wait_why == wait_reason::idle && m_wait > 0)
        m_deadline = m_b.now();
    m_b.poll(m_player.has_value());
    if (m_b.quit_asked() || w.quit_requested()) {
        finish();
        return false;
    }

    bool stepped = false;
    if (m_player) {
        auto in = m_player->next(w);
        if (!in) {
            finish();
            return false;
        }
        step(*in);
        stepped = true;
    } else if (m_pulse_frames > 0) {
        // Back from a pulse wait: the frames of world time that passed meanwhile, then this pass's own.
        const double waited = m_b.now() - m_pulse_began;
        // Woken early, only the whole frames that passed are made up: 0.04 s into a five-frame
        // wait gives 2. A longer sleep is capped at the frames planned.
        const int passed = std::min(m_pulse_frames, static_cast<int>(waited / frame_seconds));
        m_pulse_frames = 0;
        for (int i = 0; i < passed; ++i)
            step({});
        // plan_wait adds one frame to this, so no wait follows the catch-up.
        m_deadline = m_b.now() - frame_seconds;
        step(m_b.take_input());
        stepped = true;
    } else if (busy() || m_b.input_pending()) {
        if (only_pulsing()) {
            // Nothing needs a frame before the pulse's next step; the frames until then, less this pass's own.
            const double dt = w.dt() > 0 ? w.dt() : frame_seconds;
            // A pulse step 0.1 s away at 1/60 s is 6 frames: 5 are slept through and the pass
            // after them steps the sixth. The 1e-6 keeps rounding error in an exact multiple from
            // adding a frame.
            const int frames = static_cast<int>(std::ceil(m_b.until_pulse_step(w.time()) / dt - 1e-6)) - 1;
            if (frames > 0) {
                m_pulse_frames = frames;
                m_pulse_began = m_b.now();
                m_wait = frames * frame_seconds;
                m_wait_why = wait_reason::pulse;
                m_b.end_pass(w);
                return true;
            }
        }
        step(m_b.take_input());
        stepped = true;
    }
    if (w.quit_requested()) {
        finish();
        return false;
    }
    if (m_b.needs_present())
        m_b.present(w);
    m_b.end_pass(w);
    plan_wait(stepped);
    return true;
}

int frame_loop::run()
{
    while (step_once())
        if (m_wait > 0)
            m_b.wait(m_wait, m_wait_why);
    return m_exit_code;
}

}
