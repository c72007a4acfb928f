/*
 * Demonstrates a glyph by moving a tip along its path while lines grow behind it. play() and
 * play_stroke() both go through begin(), which takes its own copy of the points; update() then
 * advances the distance and draw_to() turns it into line points and the tip's place. stop() clears
 * the drawing, whether the showing ran out, was touched or is being replaced.
 */
#include "tracing/show_me.h"

#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "engine/world.h"
#include "tracing/letters_all.h"

#include <algorithm>
#include <cmath>

namespace bram {

namespace {

float distance(vec2 a, vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Child k of the lines holder, from 0, carries the line of stroke k; null when there is no such
// child.
line_renderer* line_of(const world& w, entity_handle lines, std::size_t k)
{
    const entity* holder = w.entities().resolve(lines);
    if (!holder || k >= holder->children().size())
        return nullptr;
    return holder->children()[k]->get<line_renderer>();
}

}

void show_me::awake()
{
    // A glyph never opened before shows itself, unless the child starts first.
    m_waiting = !w().prefs().record().opened_before(w().current_screen());
    m_idle = 0;
}

bool show_me::glyph_shown() const
{
    // The lines lie in the glyph's group, which the black board hides.
    const entity* holder = w().entities().resolve(lines);
    return holder && holder->active_in_hierarchy();
}

void show_me::show_parts(bool on)
{
    if (entity* t = w().entities().resolve(tip))
        t->set_active(on);
    // The start marks go with the whole glyph only; switching off hides them in either case.
    if (entity* s = w().entities().resolve(starts))
        s->set_active(on && m_with_starts);
}

void show_me::play()
{
    const entity* holder = w().entities().resolve(path);
    const auto* p = holder ? holder->get<glyph_path>() : nullptr;
    if (!p)
        throw handler_stop("no glyph path to show");
    begin(p->shape(), 0, true);
}

void show_me::play_stroke(int k)
{
    const entity* holder = w().entities().resolve(path);
    const auto* p = holder ? holder->get<glyph_path>() : nullptr;
    if (!p)
        throw handler_stop("no glyph path to show");
    path_strokes all = p->shape();
    if (k < 1 || static_cast<std::size_t>(k) > all.size())
        throw handler_stop("the glyph has no stroke " + std::to_string(k) + " to show");
    // The stroke keeps its own line: stroke 3 is drawn on child 2, though it is the only one in
    // the path.
    begin({all[static_cast<std::size_t>(k - 1)]}, static_cast<std::size_t>(k - 1), false);
    // Set after begin(), whose stop() resets it to 0, and only if the showing really began.
    if (m_playing)
        m_stroke = k;
}

void show_me::begin(path_strokes strokes, std::size_t first_line, bool with_starts)
{
    // Must come before m_path and m_first_line change, since stop() uses the old ones to find the
    // lines to clear.
    stop();
    m_path = std::move(strokes);
    m_first_line = first_line;
    m_with_starts = with_starts;
    m_stroke_lengths.clear();
    for (const auto& s : m_path)
        m_stroke_lengths.push_back(stroke_length(s));
    m_length = path_length(m_path);
    // m_waiting is left as it was, so a first showing that comes due while the glyph is hidden is
    // tried again each frame until it appears.
    if (m_path.empty() || !glyph_shown())
        return;
    m_waiting = false;
    m_playing = true;
    // A press still held from before the start must not end the showing; update() drops this once
    // the pointer is released.
    m_held_at_start = w().input().pointer().held;
    m_along = 0;
    // -1 means nothing drawn yet, so even a length of 0 counts as new and puts down the first
    // point.
    m_drawn.assign(m_path.size(), -1);
    show_parts(true);
    draw_to(0);
}

void show_me::stop()
{
    const bool was = m_playing;
    m_playing = false;
    m_along = 0;
    m_progress = 0;
    m_stroke = 0;
    m_held_at_start = false;
    if (!was)
        return;
    show_parts(false);
    for (std::size_t k = 0; k < m_path.size(); ++k)
        if (auto* l = line_of(w(), lines, m_first_line + k))
            l->positions.clear();
}

void show_me::update()
{
    const pointer_state& p = w().input().pointer();
    if (!p.held)
        m_held_at_start = false;
    if (p.went_down || (p.held && !m_held_at_start)) {
        // A touch ends it, and a child who touches needs no showing.
        m_waiting = false;
        stop();
        return;
    }
    if (m_waiting) {
        // Counted in frames of world time: a glyph screen's previewed dots
        // pulse until the first touch, so every backend keeps stepping it.
        m_idle += static_cast<float>(w().dt());
        if (m_idle >= first_delay)
            play();
        return;
    }
    if (!m_playing)
        return;
    if (!glyph_shown()) {
        stop();
        return;
    }
    m_along += speed * static_cast<float>(w().dt());
    // The hold is counted as extra distance, so the finished glyph stays for end_hold seconds.
    // With length 6, speed 2 and a hold of 1, it would end at 8, after four seconds.
    if (m_along >= m_length + speed * end_hold) {
        stop();
        return;
    }
    draw_to(std::min(m_along, m_length));
}

void show_me::draw_to(float along)
{
    m_progress = progress();
    // Each line only grows: the points passed since the last frame are added
    // after the ones drawn, so a backend draws only the new part.
    float start = 0;
    // Strokes the tip has not reached are left alone, so their lines stay empty.
    for (std::size_t s = 0; s < m_path.size() && along >= start; ++s) {
        const auto& stroke = m_path[s];
        const float local = std::min(along - start, m_stroke_lengths[s]);
        start += m_stroke_lengths[s];
        line_renderer* line = line_of(w(), lines, m_first_line + s);
        if (!line || local <= m_drawn[s])
            continue;
        auto add = [line](vec2 p) { line->positions.push_back({p.x, p.y, 0}); };
        // front() relies on shape() leaving out strokes without points.
        if (m_drawn[s] < 0)
            add(stroke.front().at);
        float walked = 0;
        for (std::size_t k = 1; k < stroke.size(); ++k) {
            walked += distance(stroke[k - 1].at, stroke[k].at);
            // Drawn to 0.5 and now at 2.5, with dots at 0, 1, 2 and 3, this adds the dots at 1 and
            // 2; the point at 2.5 follows below.
            if (walked > m_drawn[s] && walked < local)
                add(stroke[k].at);
        }
        // At 0 the first point is already there and would only be doubled.
        if (local > 0)
            add(position_along({stroke}, local).at);
        m_drawn[s] = local;
    }
    if (entity* t = w().entities().resolve(tip)) {
        const vec2 at = position_along(m_path, along).at;
        const vec3 base = t->parent() ? t->parent()->world_position() : vec3{};
        // Path points are world places, so the parent's position is taken off; the tip keeps its
        // own depth.
        t->local_position = {at.x - base.x, at.y - base.y, t->local_position.z};
    }
}

void register_show_me(component_registry& registry)
{
    registry.add<show_me>("show_me")
        .op("play", &show_me::play)
        .op("play_stroke", &show_me::play_stroke)
        .op("stop", &show_me::stop);
}

}
