/*
 * Walks through the commands and returns one frame's input per call: first a release queued by a
 * tap or press, then the idle frames still owed, then the next command that takes a frame.
 * Commands that take none are dealt with on the way, within the same call.
 */
#include "app/script_player.h"

#include "engine/world.h"

#include <cmath>

namespace bram {

std::optional<frame_input> script_player::next(world& w)
{
    frame_input in;
    if (m_queued) {
        in.pointer.push_back(*m_queued);
        m_last = m_queued->screen;
        m_queued.reset();
        return in;
    }
    if (m_idle_left > 0) {
        --m_idle_left;
        return in;
    }
    while (m_index < m_commands.size()) {
        const script_command& c = m_commands[m_index++];
        vec2 at = w.view().world_to_screen({c.x, c.y});
        switch (c.op) {
        case script_op::down:
        case script_op::move:
            in.pointer.push_back({c.op == script_op::down ? pointer_event::down : pointer_event::move, at});
            m_last = at;
            return in;
        // The command's own position is not used: the release lands where the pointer last was.
        case script_op::up:
            in.pointer.push_back({pointer_event::up, m_last});
            return in;
        case script_op::tap:
            in.pointer.push_back({pointer_event::down, at});
            m_queued = pointer_sample{pointer_event::up, at};
            m_last = at;
            return in;
        case script_op::press: {
            entity* e = w.entities().find_path(c.text);
            if (!e)
                e = w.entities().find_by_name(c.text);
            // A missing entity is logged and costs no frame: the next command is tried in this
            // same call.
            if (!e) {
                w.log_line("script line " + std::to_string(c.line) + ": press: no entity '" + c.text + "'");
                continue;
            }
            vec3 p = e->world_position();
            vec2 s = w.view().world_to_screen({p.x, p.y});
            in.pointer.push_back({pointer_event::down, s});
            // Released on the next call at the same screen point, even if the entity moves
            // meanwhile.
            m_queued = pointer_sample{pointer_event::up, s};
            m_last = s;
            return in;
        }
        case script_op::back:
            in.back_key = true;
            return in;
        case script_op::frames:
        case script_op::wait: {
            // A wait of 0.5 s at 1/60 s is 30 frames: this one and 29 idle. A wait under half a
            // frame rounds to 0 and takes none.
            long n = c.op == script_op::frames ? c.count : std::lround(c.seconds / w.dt());
            if (n <= 0)
                continue;
            m_idle_left = n - 1;
            return in;
        }
        case script_op::dump:
            if (on_dump)
                on_dump(c.text);
            continue;
        case script_op::screenshot:
            if (on_screenshot)
                on_screenshot(c.text);
            continue;
        }
    }
    return std::nullopt;
}

}
