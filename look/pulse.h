#pragma once
// How the way ahead breathes over time. Awake, the previewed dots swell and
// shrink with the world's clock, 1.4 times a second, and are redrawn each
// time their swell has gone a third of the way between smallest and
// largest: often where it changes fast, seldom near its turns, where it
// hardly moves (about 8 redraws a second, and never a larger change between
// two redraws than at 12 evenly spaced ones). After 20 s without a touch or a
// change on the screen the pulse slows down over 4 s and comes to rest, so an
// untouched screen costs nothing; the next touch wakes it at once.
#include <cstdint>

namespace bram::look {

class pulse_clock {
public:
    static constexpr double beats_per_second = 1.4;
    // Redraws while the swell goes from smallest to largest, or back.
    static constexpr int steps_per_swing = 3;
    static constexpr double awake_seconds = 20;
    static constexpr double slowing_seconds = 4;

    // A touch or a change at world time `now` (seconds): the pulse is awake from then on.
    void wake(double now) { m_since = now; }
    // The time the pulse's look follows at world time `now`: the world's own
    // while awake, slower and slower while slowing, fixed at rest.
    double phase_time(double now) const;
    // Which of the pulse's redraw steps `now` falls in; it changes about 8
    // times a second while awake, more seldom while slowing, and no more at rest.
    std::uint64_t step(double now) const;
    // World seconds from `now` until the step changes; negative at rest.
    double until_next_step(double now) const;
    bool resting(double now) const;

private:
    double m_since = 0;
};

}
