#pragma once
// Which parts of the window a frame changes. Each drawn entity has a
// signature of everything that decides its pixels and a rectangle that holds
// them (with room for what is drawn around a dot); a frame redraws the old
// and new rectangles of the entities whose signature changed. A growing line
// adds only the rectangle of its new points.
#include "engine/entity.h"
#include "look/effects.h"
#include "look/pulse.h"
#include "look/surface.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace bram {
class world;
class line_renderer;
}

namespace bram::look {

// A few rectangles covering all of `rects`: overlapping or close ones are
// joined, and while more than `most` remain the pair whose join adds the
// least area is joined.
std::vector<pixel_rect> merge_rects(std::vector<pixel_rect> rects, std::size_t most);

// True when a line has one width and one colour all along: then a line that
// grows changes only where it grew. The tracker and the board's layer agree on it.
bool one_look(const line_renderer& l);

class damage_tracker {
public:
    // Compares the world's drawing state with the last call's and adds what
    // changed to the damage not yet taken. Returns true when anything changed.
    // Previewed dots count as changed at each step of the pulse; with
    // `exact_pulse` whenever the pulse's time went on (a screenshot shows them
    // at this very moment).
    bool update(const world& w, const particle_system& fx, const pulse_clock& clock, bool exact_pulse = false);
    // Whether the last update found nothing changed but the pulse of the way ahead.
    bool only_pulse_changed() const { return !m_steady_change; }
    // The whole window is to be drawn next (after a resize, an expose, a lost target).
    void invalidate() { m_full = true; }
    // The damage gathered since the last take, as a few rectangles within the
    // window; `full` tells that they are the whole window.
    std::vector<pixel_rect> take(bool& full);

private:
    struct drawn {
        std::uint64_t signature = 0;
        std::uint64_t pulse = 0; // the pulse's step, for a pulsing dot
        pixel_rect rect;
        std::size_t points = 0; // a line's count of points
        vec3 last_point;        // and its last one
        std::uint64_t seen = 0;
    };
    // `pulse`: the rectangle is only a pulsing dot's new step.
    void add(pixel_rect r, bool pulse = false);
    // An entity whose only drawing is its lines (a board's strokes). While
    // the layout and the view stay, only those reached for change since the
    // last update are looked at (entity_store::lines_reached_since).
    void update_line(const entity& e, const world& w, float ppu);
    // Notes the damage of a drawn line whose record is `d`: only its new
    // points' part when it grew with the same look, else all of it, old and new.
    void line_damage(drawn& d, bool fresh, std::uint64_t sig, const line_renderer& l, vec3 pos, const world& w, float ppu);

    std::unordered_map<entity_id, drawn> m_last;
    std::unordered_map<entity_id, drawn> m_lines; // the entities of update_line
    std::vector<entity_id> m_local_lines;         // those drawn relative to their entity, looked at every time
    std::vector<entity_id> m_reached;
    std::uint64_t m_reached_mark = 0;
    std::uint64_t m_layout = 0;
    std::uint64_t m_view = 0;
    std::vector<pixel_rect> m_pending;
    // Pictures drawn scaled (the pulsing dots): a redraw never cuts through
    // one, since a scaled picture drawn in part does not give quite the same pixels.
    std::vector<pixel_rect> m_whole;
    pixel_rect m_particles;
    std::uint64_t m_pass = 0;
    int m_width = 0, m_height = 0;
    bool m_full = true;
    bool m_steady_change = false;
};

}
