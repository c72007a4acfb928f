/*
 * Watches the trace once a frame, after the dots have taken the touches, and answers with a finger
 * line, a bouncing cue or a replay of the current stroke. update only queues settle, which counts
 * the lit dots, judges the pointer against the previous frame's next move, and then works out the
 * new move and places the cue. That order matters: a press that lights the wanted dot must be
 * compared with the move the child saw, not the one that follows it.
 */
#include "tracing/trace_guide.h"

#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "engine/world.h"
#include "tracing/glyph_path.h"
#include "tracing/glyph_tracer.h"
#include "tracing/letters_all.h"
#include "tracing/show_me.h"
#include "tracing/trace_accuracy.h"

#include <cmath>

namespace bram {

namespace {

// Points of the finger's line closer than this to the last add nothing to see.
constexpr float finger_step = 0.04f;

}

std::vector<bool> trace_guide::done_flags() const
{
    std::vector<bool> out;
    const entity* holder = w().entities().resolve(trail);
    const auto* dots = holder ? holder->get<letters_all>() : nullptr;
    if (!dots)
        return out;
    for (const entity_handle& h : dots->all) {
        const entity* dot = w().entities().resolve(h);
        const auto* t = dot ? dot->get<glyph_tracer>() : nullptr;
        // A dot counts as done when its tracer is enabled. A dot that can't be resolved or has no
        // tracer still adds a false, so entry k - 1 keeps standing for dot k.
        out.push_back(t && t->enabled);
    }
    return out;
}

void trace_guide::update()
{
    // The dots take this frame's touches after the per-frame steps: what a
    // press did is seen once they have.
    w().scheduler().at_end_of_frame(*this, [this] { settle(); });
}

bool trace_guide::hits_next(vec2 at) const
{
    // The cued dot and the next dot both count: before the first stroke the
    // cue stands on dot 1, where the press belongs.
    const entity* holder = w().entities().resolve(trail);
    const auto* dots = holder ? holder->get<letters_all>() : nullptr;
    // Without a trail there is nothing to miss, so the press is not counted as one.
    if (!dots)
        return true;
    for (int k : {m_move.cue, m_move.dot}) {
        // Dots are numbered from 1 and 0 means none, so the index may be -1 here; this test has to
        // come before the list is indexed.
        if (!dots->has_entry(k - 1))
            continue;
        const entity* dot = w().entities().resolve(dots->all[static_cast<std::size_t>(k - 1)]);
        const auto* c = dot ? dot->get<touch_collider>() : nullptr;
        if (c && c->contains(at))
            return true;
    }
    return false;
}

bool trace_guide::dots_shown() const
{
    // Only the level Trace shows the dots; the other levels answer with their own ink.
    const entity* holder = w().entities().resolve(trail);
    const auto* dots = holder ? holder->get<letters_all>() : nullptr;
    const entity* first = dots && !dots->all.empty() ? w().entities().resolve(dots->all.front()) : nullptr;
    return first && (!first->parent() || first->parent()->active_in_hierarchy());
}

void trace_guide::settle()
{
    if (!dots_shown()) {
        // The cue's dot is hidden with the others, so the cue is not drawn;
        // it stands ready for when they are shown again.
        m_pressing = false;
        clear_finger();
        if (auto* cue = owner().get<move_cue>())
            cue->bounce = 0;
        return;
    }
    const std::vector<bool> done = done_flags();
    int done_now = 0;
    for (bool d : done)
        done_now += d ? 1 : 0;
    // m_done_seen starts at -1, so dots already lit at the first look don't count as progress.
    // After that, going from 3 to 4 counts as lit, while a fall from 4 to 0 only stores the new
    // count.
    const bool lit_now = m_done_seen >= 0 && done_now > m_done_seen;
    m_done_seen = done_now;
    if (lit_now) {
        m_press_lit = true;
        m_presses_unlit = 0;
        m_touch_unlit = 0;
    }

    const pointer_state& p = w().input().pointer();
    const vec3 w3 = w().view().screen_to_world({p.screen.x, p.screen.y, 0});
    const vec2 at{w3.x, w3.y};
    const bool dots_left = m_move.dot != 0;
    if (p.went_down) {
        m_pressing = !w().input().modal() && in_trace_area(at.x, at.y);
        if (m_pressing) {
            // Starts from this frame's result, which drops what the last press did but keeps a dot
            // lit by this very touch.
            m_press_lit = lit_now;
            extend_finger(at, true);
            if (dots_left && !hits_next(at)) {
                ++m_misses;
                if (auto* cue = owner().get<move_cue>())
                    cue->bounce = bounce_time;
            }
        }
    } else if (m_pressing && p.held) {
        extend_finger(at, false);
        if (dots_left && !lit_now) {
            // The time adds up across presses and is cleared only by a newly lit dot or by a
            // replay, so with a limit of 4, two unlit touches of 2 seconds each are enough.
            m_touch_unlit += static_cast<float>(w().dt());
            if (m_touch_unlit >= unlit_touch) {
                m_touch_unlit = 0;
                replay_stroke();
            }
        }
    }
    // Not an else branch, so a tap pressed and released within one frame is also closed here.
    if (m_pressing && (p.went_up || !p.held)) {
        m_pressing = false;
        clear_finger();
        // The count rises only when dots remain and the press lit none. With empty_presses at 2,
        // the first such press makes it 1 and the second makes it 2, which replays the stroke and
        // starts again from 0.
        if (dots_left && !m_press_lit && ++m_presses_unlit >= empty_presses) {
            m_presses_unlit = 0;
            replay_stroke();
        }
    }

    m_move = find_next_move(done, [&] {
        const entity* holder = w().entities().resolve(path);
        const auto* gp = holder ? holder->get<glyph_path>() : nullptr;
        return gp ? gp->strokes : std::vector<int>{};
    }());
    place_cue();
}

void trace_guide::place_cue()
{
    auto* cue = owner().get<move_cue>();
    if (!cue)
        return;
    cue->bounce = std::max(0.0f, cue->bounce - static_cast<float>(w().dt()));
    const entity* holder = w().entities().resolve(trail);
    const auto* dots = holder ? holder->get<letters_all>() : nullptr;
    auto dot_at = [&](int k) -> const entity* {
        if (!dots || !dots->has_entry(k - 1))
            return nullptr;
        return w().entities().resolve(dots->all[static_cast<std::size_t>(k - 1)]);
    };
    const entity* cued = dot_at(m_move.cue);
    cue->dot = cued ? cued->handle() : entity_handle{};
    cue->way = {0, 0};
    const entity* from = dot_at(m_move.way_from);
    const entity* to = dot_at(m_move.way_to);
    if (from && to) {
        const vec3 a = from->world_position();
        const vec3 b = to->world_position();
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        // The way is a unit vector: from (1, 1) to (4, 5) the length is 5 and the way is (0.6,
        // 0.8). Dots that almost coincide leave it at zero, which avoids dividing by a length near
        // 0.
        if (len > 1e-3f)
            cue->way = {(b.x - a.x) / len, (b.y - a.y) / len};
    }
    if (!cued)
        cue->bounce = 0;
}

void trace_guide::replay_stroke()
{
    entity* holder = w().entities().resolve(demo);
    auto* player = holder ? holder->get<show_me>() : nullptr;
    if (!player || m_move.stroke < 1)
        return;
    ++m_replays;
    // The touch timer can get here with the finger still down; play_stroke lets a touch already
    // held go on without ending the demonstration.
    player->play_stroke(m_move.stroke);
}

void trace_guide::extend_finger(vec2 at, bool fresh)
{
    entity* holder = w().entities().resolve(finger);
    auto* line = holder ? holder->get<line_renderer>() : nullptr;
    if (!line)
        return;
    if (fresh)
        line->positions.clear();
    if (!line->positions.empty()) {
        const vec3 last = line->positions.back();
        // Measured from the last point kept, not from the last frame, so a slow finger still adds
        // a point once it has moved far enough.
        if (std::hypot(at.x - last.x, at.y - last.y) < finger_step)
            return;
    }
    // A long scribble keeps its latest part.
    if (line->positions.size() >= static_cast<std::size_t>(finger_points))
        line->positions.erase(line->positions.begin());
    line->positions.push_back({at.x, at.y, 0});
}

void trace_guide::clear_finger()
{
    entity* holder = w().entities().resolve(finger);
    if (auto* line = holder ? holder->get<line_renderer>() : nullptr)
        line->positions.clear();
}

void register_trace_guide(component_registry& registry) { registry.add<trace_guide>("trace_guide"); }

}
