#pragma once
// What the frame loop asks of the system it runs on: the finger and the back
// key, drawing a frame, sound, the time and waiting, besides a link and the
// clipboard (host). The desktop window, the browser and the headless run each
// supply one; the loop itself (app/frame_loop) is the same for all.
#include "engine/host.h"
#include "engine/input.h"
#include "engine/result.h"

#include <cmath>
#include <string>

namespace bram {

class world;

// Why the loop would like to wait before its next pass.
enum class wait_reason {
    idle,  // nothing moves: until something happens
    pulse, // only the pulse of the way ahead moves: until its next step or something happens
    pace,  // a frame was made: until the next frame is due
};

class backend : public host {
public:
    // Takes what the system reports since the last pass: the finger and back
    // key are gathered for the next step unless a script drives them.
    virtual void poll(bool scripted) = 0;
    // The person closed the window or the run was told to stop.
    virtual bool quit_asked() const = 0;
    // The signal that stopped the run, 0 when none did.
    virtual int stop_signal() const { return 0; }

    // The input gathered since the last take, and a fresh start.
    virtual frame_input take_input() = 0;
    // Something was gathered for the next step.
    virtual bool input_pending() const = 0;
    // A finger is down.
    virtual bool input_held() const = 0;

    // Called once the first screen has loaded.
    virtual void started(world&) {}
    // Before each world step: the input the world is to see. A backend that
    // draws something of its own over the frame (an ad's panel) keeps the
    // touches that are meant for it.
    virtual frame_input route_input(const world&, frame_input in) { return in; }
    // After each world step: sound follows it, effects move, what changed is marked for drawing.
    virtual void after_step(world& w) = 0;
    // Something drawn moves on its own and needs frames.
    virtual bool animating(const world& w) const = 0;
    // The only thing moving is the pulse of the way ahead.
    virtual bool only_pulse(const world& w) const = 0;
    // World seconds from `time` until the pulse's look next changes (here at 4 steps a second).
    virtual double until_pulse_step(double time) const { return (std::floor(time * 4) + 1) / 4 - time; }
    // A frame is to be drawn.
    virtual bool needs_present() const = 0;
    virtual void present(const world& w) = 0;
    // Draws the frame as the world stands now and writes it as PNG; fails,
    // naming the file, when it cannot be written whole.
    virtual result<void> capture(world& w, const std::string& file) = 0;
    // After every pass of the loop, for the backend's own chores.
    virtual void end_pass(world&) {}

    // Seconds on a steady clock.
    virtual double now() const = 0;
    // Sleeps for up to the given time; an idle or pulse wait ends early when something happens.
    virtual void wait(double seconds, wait_reason why) = 0;
};

}
